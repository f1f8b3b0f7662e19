-- Paints on the order screen: the tint product, the SelfColor and ShotColor formulas and the free
-- SelfColor productions of branch 001 are in 225_order_list_searches.sql; the numbers of the
-- productions the screen makes start above the demo's own.
SELECT setval('sqbsc', GREATEST((SELECT COALESCE(MAX(CAST(TRIM(ID) AS INTEGER)), 1) FROM TT_BSC
                                  WHERE TRIM(ID) ~ '^[0-9]+$'), (SELECT last_value FROM sqbsc)));
