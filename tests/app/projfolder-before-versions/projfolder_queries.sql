-- Stored queries of VarnelProjFolder.dta (format: README.md).

-- query: QueryProjectName | Name
-- The rows of one project, in the column order of the project-folder grid.
SELECT "Location", "Quantity", "Model Number", "Accessory Type", "Color", "Description",
       "List Price", "Ext Price", "Parent", "Color Code", "PDF", "Base Model Number", "Index"
FROM TableProjectFolder
WHERE "Project Name" = ?1
ORDER BY "Index";

-- query: QueryProjectNameLocation | Name | Location Name
-- The rows of one project and room; each group (equal Parent) stands together, in the order
-- of its first row, with its product row before its accessories.
SELECT t.*
FROM TableProjectFolder t
WHERE t."Project Name" = ?1 AND t."Location" = ?2
ORDER BY (SELECT min(g."Index") FROM TableProjectFolder g
          WHERE g."Project Name" = t."Project Name" AND g."Location" = t."Location"
            AND g."Parent" IS t."Parent"),
         ifnull(t."Accessory Type", '') <> '',
         t."Index";

-- query: GetLocations | Name
-- The rooms used in a project, in the order they were first used.
SELECT "Location"
FROM TableProjectFolder
WHERE "Project Name" = ?1
GROUP BY "Location"
ORDER BY min("Index");

-- query: GetAllLocations
SELECT "Location"
FROM TableLocation
ORDER BY rowid;

-- query: GetProdByIndex | PIndex
SELECT *
FROM TableProjectFolder
WHERE "Index" = ?1;

-- query: GetGroup | Parent Location | Parent Project Name | Parent Number
SELECT *
FROM TableProjectFolder
WHERE "Location" = ?1 AND "Project Name" = ?2 AND "Parent" = ?3
ORDER BY "Index";

-- query: GetAccessories | Location Name | Name | Parent MNum | Type
SELECT *
FROM TableProjectFolder
WHERE "Location" = ?1 AND "Project Name" = ?2 AND "Parent" = ?3 AND "Accessory Type" = ?4
ORDER BY "Index";

-- query: CheckLocation | Location Name
-- A row when the room is already known; rooms compare without regard to letter case.
SELECT "Location"
FROM TableLocation
WHERE "Location" = ?1;

-- query: GetPartLocations | MNumber
SELECT "Location", "Project Name", "Quantity"
FROM TableProjectFolder
WHERE "Model Number" = ?1
ORDER BY "Index";

-- query: GetAllCatSortedRecords
SELECT *
FROM CATALOG_IMAGE_SORT_TABLE_ONE
ORDER BY CAT_ORDER, rowid;

-- query: GetAllCatImageSortedRecords
SELECT *
FROM CATALOG_IMAGE_SORT_TABLE_TWO
ORDER BY NewSort, rowid;

-- query: ClearCatImageTableOne
DELETE FROM CATALOG_IMAGE_SORT_TABLE_ONE;

-- query: ClearCatImageTableTwo
DELETE FROM CATALOG_IMAGE_SORT_TABLE_TWO;
