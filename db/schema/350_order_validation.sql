-- The validation of a document and its authorisation requests: the request columns the order
-- screen writes, the switches the checks read, the credit restrictions of linked customers and the
-- function that walks a customer's financial links.

-- ---------------------------------------------------------------------------
-- Authorisation requests (TT_AUT): the customer, the discount rate and the time of the request
-- ---------------------------------------------------------------------------
ALTER TABLE TT_AUT ADD COLUMN IF NOT EXISTS FILCLI VARCHAR(3);
ALTER TABLE TT_AUT ADD COLUMN IF NOT EXISTS CODCLI VARCHAR(6);
ALTER TABLE TT_AUT ADD COLUMN IF NOT EXISTS TAXDES NUMERIC(9,4);   -- negative for a discount
ALTER TABLE TT_AUT ADD COLUMN IF NOT EXISTS DATOPE TIMESTAMP(0);
ALTER TABLE TT_AUT ADD COLUMN IF NOT EXISTS MSGERR VARCHAR(4000);

-- The validity of a price table (a table past DATMAX needs an authorisation on the documents)
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS DATMIN TIMESTAMP(0);
ALTER TABLE TT_TPR ADD COLUMN IF NOT EXISTS DATMAX TIMESTAMP(0);

-- ---------------------------------------------------------------------------
-- Configuration switches of the validation and of the authorisation screen
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS LIM_TIPTOL CHAR(1) DEFAULT 'V';      -- "P" percentage, else value
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS LIM_PERTOL NUMERIC(7,4) DEFAULT 0;   -- tolerance over LIMCRE, %
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS LIM_VALTOL NUMERIC(15,2) DEFAULT 0;  -- tolerance over LIMCRE, value
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS SUP_APROVA_RESTRICAO CHAR(1) DEFAULT 'F';
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS RESERVA_ENT_FUT CHAR(1) DEFAULT 'F';

-- ---------------------------------------------------------------------------
-- Financial links of a customer: GravaVinculos writes into TW_VRES every customer reached from
-- the given one through TT_CLI.FILVIN/CODVIN; a link that comes back to a customer already
-- written breaks PK_WVRES, which the order screen reports as a cyclic link.
-- ---------------------------------------------------------------------------
CREATE TABLE IF NOT EXISTS TW_VRES (
    FILORI              VARCHAR(3)      NOT NULL,   -- the customer whose links were walked
    CODORI              VARCHAR(6)      NOT NULL,
    FILCLI              VARCHAR(3)      NOT NULL,   -- a linked customer
    CODCLI              VARCHAR(6)      NOT NULL,
    NIVEL               NUMERIC(4)      DEFAULT 1,
    CONSTRAINT PK_WVRES PRIMARY KEY (FILORI, CODORI, FILCLI, CODCLI)
);
COMMENT ON TABLE TW_VRES IS 'Vínculos financeiros de clientes';

CREATE OR REPLACE FUNCTION gravavinculos(p_filcli varchar, p_codcli varchar) RETURNS numeric
LANGUAGE plpgsql AS $$
DECLARE
    v_fil   varchar := p_filcli;
    v_cod   varchar := p_codcli;
    v_prox_fil varchar;
    v_prox_cod varchar;
    v_nivel numeric := 0;
BEGIN
    DELETE FROM TW_VRES WHERE FILORI = p_filcli AND CODORI = p_codcli;
    LOOP
        SELECT CLI.FILVIN, CLI.CODVIN INTO v_prox_fil, v_prox_cod
          FROM TT_CLI CLI
         WHERE CLI.FILCLI = v_fil AND CLI.CODCLI = v_cod;
        EXIT WHEN v_prox_fil IS NULL OR v_prox_cod IS NULL OR TRIM(v_prox_cod) = '';
        v_nivel := v_nivel + 1;
        -- a customer met twice is a cycle: the primary key refuses it
        INSERT INTO TW_VRES (FILORI, CODORI, FILCLI, CODCLI, NIVEL)
        VALUES (p_filcli, p_codcli, v_prox_fil, v_prox_cod, v_nivel);
        IF v_prox_fil = p_filcli AND v_prox_cod = p_codcli THEN
            RAISE unique_violation USING MESSAGE = 'violates constraint pk_wvres: vínculo cíclico',
                                         CONSTRAINT = 'pk_wvres';
        END IF;
        v_fil := v_prox_fil;
        v_cod := v_prox_cod;
    END LOOP;
    RETURN v_nivel;
END;
$$;

-- The restrictions of the customers linked to the one last walked by GravaVinculos, one row per
-- restriction of a linked customer's document.
CREATE OR REPLACE VIEW TV_RES_005 AS
SELECT VRES.FILORI, VRES.CODORI, RES.NUMDOC, RES.FLGTIP, RES.TIPRES, RES.RESTRI, RES.LIMITE, RES.DIVIDA
  FROM TW_VRES VRES
  JOIN TT_CLI CLI ON CLI.FILCLI = VRES.FILCLI AND CLI.CODCLI = VRES.CODCLI
  JOIN TT_RES RES ON RES.NUMDOC = CLI.NUMDOC;
