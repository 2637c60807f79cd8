-- Stored queries of Prices.dta (format: README.md).

-- query: GetProductColorPriceInfo | Product Number
-- The colours of a product in display order with their list prices; no row for a product
-- sold without colours.
SELECT c.COLOR_CODE, c.COLOR_NAME, c.COLOR_NAME_1, p.PRICE, c.GIF_FILE_TILE, c.GIF_FILE_SWATCH,
       p.PRODUCT_NUMBER
FROM PRODUCT_COLOR_PRICES p
JOIN COLORS c ON c.COLOR_CODE = p.COLOR_CODE
WHERE p.PRODUCT_NUMBER = ?1
ORDER BY p.SEQ, c.COLOR_CODE;

-- query: GetProductPrice | Base Product Number | Color Code
-- The list price of a product in one colour ('N/A' for a product without colours).
SELECT PRICE, PRODUCT_NUMBER, COLOR_CODE
FROM PRODUCT_COLOR_PRICES
WHERE PRODUCT_NUMBER = ?1 AND COLOR_CODE = ?2;

-- query: GetColorName | Color Code
SELECT COLOR_NAME, COLOR_NAME_1, COLOR_CODE
FROM COLORS
WHERE COLOR_CODE = ?1;

-- query: GetColorCode | Color Name
SELECT COLOR_CODE, COLOR_NAME
FROM COLORS
WHERE COLOR_NAME = ?1;
