-- Additional services sold on their own ("avulsos") and the services' change log: the
-- stand-alone columns of the service kinds (TD_SAD) and of the services sold (TT_SAV), the
-- receipts on behalf of others that pay a stand-alone service at the store (TT_RTT), the
-- change log TL_SAV written by the database, the domain descriptions, and the payment slip's
-- barcode and typeable line on the Brazilian bank-slip layout.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- ---------------------------------------------------------------------------
-- TD_SAD: kinds that may be sold on their own
-- ---------------------------------------------------------------------------
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS VENAVU CHAR(1) DEFAULT 'F';       -- "T": sold stand-alone
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS VALSAD NUMERIC(15,2) DEFAULT 0;   -- value of a stand-alone sale
ALTER TABLE TD_SAD ADD COLUMN IF NOT EXISTS CODRTT NUMERIC(5);                -- receipt kind the store books it under

-- ---------------------------------------------------------------------------
-- TT_RTT: receipts on behalf of others (the store's cashier takes the payment of a
-- stand-alone service's slip); SEQUEN from the database
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqrtt START 1;
CREATE TABLE IF NOT EXISTS TT_RTT (
    CODFIL              VARCHAR(3)      NOT NULL,
    SEQUEN              VARCHAR(10)     NOT NULL,
    CONSTRAINT PK_RTT PRIMARY KEY (CODFIL, SEQUEN)
);
ALTER TABLE TT_RTT ADD COLUMN IF NOT EXISTS CODAVU  VARCHAR(10);     -- stand-alone code received
ALTER TABLE TT_RTT ADD COLUMN IF NOT EXISTS CODRTT  NUMERIC(5);      -- receipt kind
ALTER TABLE TT_RTT ADD COLUMN IF NOT EXISTS DATREC  TIMESTAMP(0);    -- date and time of the receipt
ALTER TABLE TT_RTT ADD COLUMN IF NOT EXISTS VLRREC  NUMERIC(15,2);   -- value received
ALTER TABLE TT_RTT ADD COLUMN IF NOT EXISTS FILUSU  VARCHAR(3);      -- cashier
ALTER TABLE TT_RTT ADD COLUMN IF NOT EXISTS CODUSU  VARCHAR(3);
ALTER TABLE TT_RTT ADD COLUMN IF NOT EXISTS FLGEST  CHAR(1) DEFAULT 'A'; -- A valid, C cancelled
CREATE INDEX IF NOT EXISTS IX_RTT_CODAVU ON TT_RTT (CODAVU);
COMMENT ON TABLE TT_RTT IS 'Recebimentos de Terceiros';

-- ---------------------------------------------------------------------------
-- TT_SAV: the origin of a service (DAV line, sale line or stand-alone receipt), its
-- customer, dates and cancellation. DATINC and ATU_EM come from the database.
-- ---------------------------------------------------------------------------
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS DATINC  TIMESTAMP(0);    -- included
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS ATU_EM  TIMESTAMP(0);    -- last changed
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS FILVEN  VARCHAR(3);      -- the sale line (TT_VEN, TT_IVE)
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS SEQVEN  VARCHAR(10);
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS NUMIVE  NUMERIC(4);
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS CODAVU  VARCHAR(10);     -- stand-alone code
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS FILRTT  VARCHAR(3);      -- the receipt that paid it (TT_RTT)
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS SEQRTT  VARCHAR(10);
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS FILCLI  VARCHAR(3);      -- customer
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS CODCLI  VARCHAR(6);
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS DATCAN  TIMESTAMP(0);    -- cancelled
ALTER TABLE TT_SAV ADD COLUMN IF NOT EXISTS VLRCAN  NUMERIC(15,2);   -- value given back
CREATE UNIQUE INDEX IF NOT EXISTS AK_SAV_CODAVU ON TT_SAV (CODAVU) WHERE CODAVU IS NOT NULL;
CREATE INDEX IF NOT EXISTS IX_SAV_CLI ON TT_SAV (FILCLI, CODCLI, DATINC);
CREATE INDEX IF NOT EXISTS IX_SAV_DATINC ON TT_SAV (DATINC);
CREATE INDEX IF NOT EXISTS IX_SAV_VEN ON TT_SAV (FILVEN, SEQVEN);
CREATE INDEX IF NOT EXISTS IX_SAV_RTT ON TT_SAV (FILRTT, SEQRTT);

-- Inclusion and change times, also when an insert names DATINC with NULL.
CREATE OR REPLACE FUNCTION tg_sav_datas() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    NEW.DATINC := COALESCE(NEW.DATINC, agora());
    NEW.ATU_EM := COALESCE(NEW.ATU_EM, NEW.DATINC);
  ELSE
    NEW.DATINC := COALESCE(NEW.DATINC, OLD.DATINC, agora());
    NEW.ATU_EM := agora();
  END IF;
  RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS tg_sav_datas ON TT_SAV;
CREATE TRIGGER tg_sav_datas BEFORE INSERT OR UPDATE ON TT_SAV FOR EACH ROW EXECUTE FUNCTION tg_sav_datas();

-- ---------------------------------------------------------------------------
-- TL_SAV: change log of the services sold, written by the database
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqlsav START 1;
CREATE TABLE IF NOT EXISTS TL_SAV (
    FILSAV              VARCHAR(3)      NOT NULL,   -- the service (TT_SAV CODFIL, SEQUEN)
    SEQSAV              VARCHAR(10)     NOT NULL,
    SEQUEN              NUMERIC(10)     NOT NULL DEFAULT NEXTVAL('sqlsav'),
    DATOPE              TIMESTAMP(0)    DEFAULT LOCALTIMESTAMP(0),
    FILUSU              VARCHAR(3),                 -- who changed it (TT_USU), when known
    CODUSU              VARCHAR(3),
    MSGLOG              VARCHAR(4000),
    CONSTRAINT PK_LSAV PRIMARY KEY (FILSAV, SEQSAV, SEQUEN)
);
CREATE INDEX IF NOT EXISTS IX_LSAV_DATOPE ON TL_SAV (DATOPE);
COMMENT ON TABLE TL_SAV IS 'Histórico de Alterações dos Serviços Adicionais';

-- The description of a domain value (TT_DOM): by its text code, else its character code,
-- else its integer code; NULL when the domain has no such value.
CREATE OR REPLACE FUNCTION descricaodominio(p_codarq varchar, p_nomcpo varchar, p_valor varchar)
RETURNS varchar
LANGUAGE sql STABLE AS $$
  SELECT DOM.DESDOM
    FROM TT_DOM DOM
   WHERE DOM.CODARQ = p_codarq
     AND DOM.NOMCPO = p_nomcpo
     AND (TRIM(DOM.CODSTR) = TRIM(p_valor) OR TRIM(DOM.CODCHR) = TRIM(p_valor)
          OR (TRIM(p_valor) ~ '^-?[0-9]+$' AND DOM.CODINT = TRIM(p_valor)::numeric))
   ORDER BY CASE WHEN TRIM(DOM.CODSTR) = TRIM(p_valor) THEN 0 ELSE 1 END
   LIMIT 1
$$;

-- The system user of this database session: the login name registered in the session's
-- table TMP_UID, when the session has one.
CREATE OR REPLACE FUNCTION usuariosessao(OUT p_filusu varchar, OUT p_codusu varchar)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_apeusu varchar;
BEGIN
  IF to_regclass('pg_temp.tmp_uid') IS NULL THEN
    RETURN;
  END IF;
  EXECUTE 'SELECT APEUSU FROM pg_temp.tmp_uid LIMIT 1' INTO v_apeusu;
  SELECT USU.FILUSU, USU.CODUSU INTO p_filusu, p_codusu
    FROM TT_USU USU
   WHERE USU.APEUSU = v_apeusu
   LIMIT 1;
END
$$;

CREATE OR REPLACE FUNCTION aux_valor_log(p_valor numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT COALESCE(TRANSLATE(TO_CHAR(p_valor, 'FM999,999,999,990.00'), ',.', '.,'), '(vazio)')
$$;

-- What changed in a service, one line per change; a new service is logged as its inclusion.
CREATE OR REPLACE FUNCTION tg_sav_log() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_msg text := '';
  v_fil varchar;
  v_cod varchar;
  v_tipo varchar;
BEGIN
  IF TG_OP = 'INSERT' THEN
    SELECT DESSAD INTO v_tipo FROM TD_SAD WHERE CODTAB = NEW.CODSAD;
    v_msg := 'Inclusão do serviço ' || COALESCE(TRIM(v_tipo), '(sem tipo)') || ' no valor de '
             || aux_valor_log(NEW.VALSAD) || '.';
  ELSE
    IF NEW.VALSAD IS DISTINCT FROM OLD.VALSAD THEN
      v_msg := v_msg || 'Valor alterado de ' || aux_valor_log(OLD.VALSAD) || ' para '
               || aux_valor_log(NEW.VALSAD) || '.' || E'\n';
    END IF;
    IF NEW.FLGEST IS DISTINCT FROM OLD.FLGEST THEN
      v_msg := v_msg || 'Situação alterada de '
               || COALESCE(descricaodominio('SAV', 'FLGEST', OLD.FLGEST), OLD.FLGEST, '(vazio)') || ' para '
               || COALESCE(descricaodominio('SAV', 'FLGEST', NEW.FLGEST), NEW.FLGEST, '(vazio)') || '.' || E'\n';
    END IF;
    IF NEW.CODSAD IS DISTINCT FROM OLD.CODSAD THEN
      SELECT DESSAD INTO v_tipo FROM TD_SAD WHERE CODTAB = NEW.CODSAD;
      v_msg := v_msg || 'Tipo de serviço alterado para ' || COALESCE(TRIM(v_tipo), '(vazio)') || '.' || E'\n';
    END IF;
    IF NEW.NUMSER IS DISTINCT FROM OLD.NUMSER THEN
      v_msg := v_msg || 'Número de série alterado de ' || COALESCE(OLD.NUMSER, '(vazio)') || ' para '
               || COALESCE(NEW.NUMSER, '(vazio)') || '.' || E'\n';
    END IF;
    IF NEW.DATINI IS DISTINCT FROM OLD.DATINI OR NEW.DATFIM IS DISTINCT FROM OLD.DATFIM THEN
      v_msg := v_msg || 'Vigência alterada para ' || COALESCE(TO_CHAR(NEW.DATINI, 'DD/MM/YYYY'), '(vazio)')
               || ' a ' || COALESCE(TO_CHAR(NEW.DATFIM, 'DD/MM/YYYY'), '(vazio)') || '.' || E'\n';
    END IF;
    IF NEW.FILCLI IS DISTINCT FROM OLD.FILCLI OR NEW.CODCLI IS DISTINCT FROM OLD.CODCLI THEN
      v_msg := v_msg || 'Cliente alterado para ' || COALESCE(NEW.FILCLI || '/' || TRIM(NEW.CODCLI), '(vazio)')
               || '.' || E'\n';
    END IF;
    IF NEW.OBSERV IS DISTINCT FROM OLD.OBSERV THEN
      v_msg := v_msg || 'Observação alterada.' || E'\n';
    END IF;
    IF NEW.DATCAN IS DISTINCT FROM OLD.DATCAN OR NEW.VLRCAN IS DISTINCT FROM OLD.VLRCAN THEN
      v_msg := v_msg || 'Cancelamento em ' || COALESCE(TO_CHAR(NEW.DATCAN, 'DD/MM/YYYY'), '(vazio)')
               || ', valor restituído ' || aux_valor_log(NEW.VLRCAN) || '.' || E'\n';
    END IF;
    IF NEW.FILRTT IS DISTINCT FROM OLD.FILRTT OR NEW.SEQRTT IS DISTINCT FROM OLD.SEQRTT THEN
      v_msg := v_msg || 'Recebido no recebimento ' || COALESCE(NEW.FILRTT || '/' || TRIM(NEW.SEQRTT), '(vazio)')
               || '.' || E'\n';
    END IF;
    v_msg := RTRIM(v_msg, E'\n');
  END IF;
  IF v_msg <> '' THEN
    SELECT p_filusu, p_codusu INTO v_fil, v_cod FROM usuariosessao();
    INSERT INTO TL_SAV (FILSAV, SEQSAV, DATOPE, FILUSU, CODUSU, MSGLOG)
    VALUES (NEW.CODFIL, NEW.SEQUEN, agora(), v_fil, v_cod, LEFT(v_msg, 4000));
  END IF;
  RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS tg_sav_log ON TT_SAV;
CREATE TRIGGER tg_sav_log AFTER INSERT OR UPDATE ON TT_SAV FOR EACH ROW EXECUTE FUNCTION tg_sav_log();

-- ---------------------------------------------------------------------------
-- Payment slip on the Brazilian bank-slip layout
--
-- Barcode (44 digits): bank (3), currency "9", general check digit, due-date factor (4),
-- value in cents (10), free field (25). Typeable line (47 digits): three fields of the bank,
-- currency and free field, each closed by its modulo-10 digit, then the general check digit,
-- then factor and value.
-- ---------------------------------------------------------------------------

-- Modulo-10 check digit: weights 2, 1, 2 ... from the right, the digits of each product summed.
CREATE OR REPLACE FUNCTION aux_modulo10(p_numero varchar) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  v_soma integer := 0;
  v_peso integer := 2;
  v_prod integer;
BEGIN
  IF p_numero !~ '^[0-9]+$' THEN
    RAISE EXCEPTION 'Número inválido para o dígito módulo 10: %', p_numero;
  END IF;
  FOR i IN REVERSE LENGTH(p_numero)..1 LOOP
    v_prod := SUBSTR(p_numero, i, 1)::integer * v_peso;
    v_soma := v_soma + (v_prod / 10) + (v_prod % 10);
    v_peso := 3 - v_peso;
  END LOOP;
  RETURN (10 - v_soma % 10) % 10;
END
$$;

-- Modulo-11 general check digit of a barcode: weights 2 to 9 from the right; 0, 10 and 11
-- become 1.
CREATE OR REPLACE FUNCTION aux_modulo11(p_numero varchar) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
  v_soma integer := 0;
  v_peso integer := 2;
  v_dv integer;
BEGIN
  IF p_numero !~ '^[0-9]+$' THEN
    RAISE EXCEPTION 'Número inválido para o dígito módulo 11: %', p_numero;
  END IF;
  FOR i IN REVERSE LENGTH(p_numero)..1 LOOP
    v_soma := v_soma + SUBSTR(p_numero, i, 1)::integer * v_peso;
    v_peso := CASE WHEN v_peso = 9 THEN 2 ELSE v_peso + 1 END;
  END LOOP;
  v_dv := 11 - v_soma % 11;
  IF v_dv IN (0, 10, 11) THEN
    v_dv := 1;
  END IF;
  RETURN v_dv;
END
$$;

-- Due-date factor: days since 07/10/1997; after 9999 (21/02/2025) it starts again at 1000.
CREATE OR REPLACE FUNCTION aux_fatorvencimento(p_vencimento timestamp) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_dias integer;
BEGIN
  IF p_vencimento IS NULL THEN
    RETURN '0000';
  END IF;
  v_dias := p_vencimento::date - DATE '1997-10-07';
  IF v_dias < 1 THEN
    RETURN '0000';
  END IF;
  IF v_dias > 9999 THEN
    v_dias := (v_dias - 1000) % 9000 + 1000;
  END IF;
  RETURN LPAD(v_dias::text, 4, '0');
END
$$;

-- Digits of a text, left-padded with zeros to the width; more digits than the width fail.
CREATE OR REPLACE FUNCTION aux_campo_boleto(p_texto varchar, p_tamanho integer, p_nome varchar) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_digitos varchar := REGEXP_REPLACE(COALESCE(p_texto, ''), '[^0-9]', '', 'g');
BEGIN
  IF LENGTH(v_digitos) > p_tamanho THEN
    RAISE EXCEPTION 'O campo % do boleto aceita no máximo % dígitos: %', p_nome, p_tamanho, p_texto;
  END IF;
  RETURN LPAD(v_digitos, p_tamanho, '0');
END
$$;

-- The 44-digit barcode of a slip.
--   p_banco          bank (3 digits; "000": paid at the store only)
--   p_convenio       agreement: the receipt kind (5 digits)
--   p_servico        what is charged: the service kind (5 digits)
--   p_documento      the document number (up to 11 digits)
--   p_parcela        instalment (0 to 99)
--   p_nossonumero    when not blank, replaces the document number in the free field
--   p_carteira       portfolio (0 to 99)
--   p_valor          value; p_desconto is taken off and p_acrescimo added
--   p_vencimento     due date; p_semvencimento "1" (or no due date) writes the factor 0000
--   p_campolivre     when not blank, the whole free field (up to 25 digits)
-- The free field is agreement (5), kind (5), document (11), instalment (2) and portfolio (2).
CREATE OR REPLACE FUNCTION aux_trazcodbarra(p_banco varchar, p_convenio varchar, p_servico varchar,
                                            p_documento varchar, p_parcela numeric, p_nossonumero varchar,
                                            p_carteira numeric, p_valor numeric, p_vencimento timestamp,
                                            p_desconto numeric, p_acrescimo numeric, p_semvencimento varchar,
                                            p_campolivre varchar)
RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_valor numeric := ROUND(COALESCE(p_valor, 0) - COALESCE(p_desconto, 0) + COALESCE(p_acrescimo, 0), 2);
  v_livre varchar;
  v_fator varchar;
  v_codigo varchar;
BEGIN
  IF v_valor < 0 OR v_valor > 99999999.99 THEN
    RAISE EXCEPTION 'Valor fora do limite do boleto: %', v_valor;
  END IF;
  IF COALESCE(TRIM(p_campolivre), '') <> '' THEN
    v_livre := aux_campo_boleto(p_campolivre, 25, 'livre');
  ELSE
    v_livre := aux_campo_boleto(p_convenio, 5, 'convênio')
               || aux_campo_boleto(p_servico, 5, 'serviço')
               || aux_campo_boleto(CASE WHEN COALESCE(TRIM(p_nossonumero), '') <> '' THEN p_nossonumero
                                        ELSE p_documento END, 11, 'documento')
               || aux_campo_boleto(COALESCE(p_parcela, 0)::bigint::text, 2, 'parcela')
               || aux_campo_boleto(COALESCE(p_carteira, 0)::bigint::text, 2, 'carteira');
  END IF;
  v_fator := CASE WHEN TRIM(COALESCE(p_semvencimento, '')) = '1' THEN '0000'
                  ELSE aux_fatorvencimento(p_vencimento) END;
  v_codigo := aux_campo_boleto(p_banco, 3, 'banco') || '9' || v_fator
              || LPAD((v_valor * 100)::bigint::text, 10, '0') || v_livre;
  RETURN SUBSTR(v_codigo, 1, 4) || aux_modulo11(v_codigo)::text || SUBSTR(v_codigo, 5);
END
$$;

-- The 47-digit typeable line of a slip: of the barcode p_codbarra when it holds 44 digits,
-- else of the barcode of the first twelve arguments. p_formatada 1 writes it in groups
-- ("00000.00000 00000.000000 00000.000000 0 00000000000000"), 0 digits only.
CREATE OR REPLACE FUNCTION aux_trazlinhadigitavel(p_banco varchar, p_convenio varchar, p_servico varchar,
                                                  p_documento varchar, p_parcela numeric, p_nossonumero varchar,
                                                  p_carteira numeric, p_valor numeric, p_vencimento timestamp,
                                                  p_desconto numeric, p_acrescimo numeric,
                                                  p_semvencimento varchar, p_formatada numeric,
                                                  p_codbarra varchar)
RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  v_cb varchar := REGEXP_REPLACE(COALESCE(p_codbarra, ''), '[^0-9]', '', 'g');
  v_c1 varchar;
  v_c2 varchar;
  v_c3 varchar;
BEGIN
  IF LENGTH(v_cb) <> 44 THEN
    v_cb := aux_trazcodbarra(p_banco, p_convenio, p_servico, p_documento, p_parcela, p_nossonumero, p_carteira,
                             p_valor, p_vencimento, p_desconto, p_acrescimo, p_semvencimento, '');
  END IF;
  v_c1 := SUBSTR(v_cb, 1, 4) || SUBSTR(v_cb, 20, 5);
  v_c1 := v_c1 || aux_modulo10(v_c1)::text;
  v_c2 := SUBSTR(v_cb, 25, 10);
  v_c2 := v_c2 || aux_modulo10(v_c2)::text;
  v_c3 := SUBSTR(v_cb, 35, 10);
  v_c3 := v_c3 || aux_modulo10(v_c3)::text;
  IF COALESCE(p_formatada, 0) = 1 THEN
    RETURN SUBSTR(v_c1, 1, 5) || '.' || SUBSTR(v_c1, 6) || ' ' || SUBSTR(v_c2, 1, 5) || '.' || SUBSTR(v_c2, 6)
           || ' ' || SUBSTR(v_c3, 1, 5) || '.' || SUBSTR(v_c3, 6) || ' ' || SUBSTR(v_cb, 5, 1) || ' '
           || SUBSTR(v_cb, 6, 14);
  END IF;
  RETURN v_c1 || v_c2 || v_c3 || SUBSTR(v_cb, 5, 1) || SUBSTR(v_cb, 6, 14);
END
$$;
