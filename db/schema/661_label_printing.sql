-- Label printing: the dates of a price record a label can show (its inclusion and its last price
-- change; ATU_EM is its last update).
ALTER TABLE TT_PRE ADD COLUMN IF NOT EXISTS DATINC TIMESTAMP(0);
ALTER TABLE TT_PRE ADD COLUMN IF NOT EXISTS ULTREA TIMESTAMP(0);

-- Scheduled price changes: the new price of a grade in a price table from the date ULTREA on,
-- with the user who scheduled it.
CREATE TABLE IF NOT EXISTS TW_PRE (
    FILPRE              VARCHAR(3)      NOT NULL,
    CODPRE              NUMERIC(5)      NOT NULL,
    FILMAT              VARCHAR(3)      NOT NULL,
    CODMAT              VARCHAR(5)      NOT NULL,
    CODCOR              NUMERIC(5)      NOT NULL,
    CODTAM              NUMERIC(5)      NOT NULL,
    ULTREA              TIMESTAMP(0)    NOT NULL,   -- when the new price applies
    PRECOV              NUMERIC(15,4),
    FILUSU              VARCHAR(3),
    CODUSU              VARCHAR(3),
    CONSTRAINT PK_WPRE PRIMARY KEY (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, ULTREA)
);
COMMENT ON TABLE TW_PRE IS 'Reajustes de Preços Programados';
