-- The rows the shipped project-folder database (setup/VarnelProjFolder.dta) starts with, which
-- the setup step copies into the install folder: the rooms a buyer of bathroom and kitchen
-- fixtures chooses from. The add-to-project window lists them in this order and proposes the
-- first. The test fixtures make their project databases from the schema alone.

INSERT INTO TableLocation ("Location") VALUES
    ('Master Bathroom'),
    ('Guest Bathroom'),
    ('Powder Room'),
    ('Hall Bathroom'),
    ('Children''s Bathroom'),
    ('Kitchen'),
    ('Bar'),
    ('Laundry'),
    ('Basement'),
    ('Outdoor Kitchen');
