-- The public file archive and the e-mail queue: the archive root, the queued messages and
-- their attachments, and the partner addresses the queue offers as recipients. Another
-- process sends the queued messages.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- Root of the public file archive (a shared folder; "\" or "/" between parts).
ALTER TABLE TT_CFG ADD COLUMN IF NOT EXISTS PATH_ARQUIVOS VARCHAR(254);

-- ---------------------------------------------------------------------------
-- Partner addresses
-- ---------------------------------------------------------------------------
ALTER TABLE TT_CLI ADD COLUMN IF NOT EXISTS E_MCON  VARCHAR(254);    -- partner's e-mail address
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS NUMCON  NUMERIC(3);      -- contact number within the partner
ALTER TABLE TT_CON ADD COLUMN IF NOT EXISTS E_MAIL  VARCHAR(254);    -- contact's e-mail address

-- TT_SPC: credit-protection registration of a partner
CREATE TABLE IF NOT EXISTS TT_SPC (
    FILCLI              VARCHAR(3)      NOT NULL,   -- partner key: branch part
    CODCLI              VARCHAR(6)      NOT NULL    -- partner key: code
);
ALTER TABLE TT_SPC ADD COLUMN IF NOT EXISTS E_MAIL  VARCHAR(254);    -- address for the registration notices
CREATE INDEX IF NOT EXISTS I_SPC_CLI ON TT_SPC (FILCLI, CODCLI);
COMMENT ON TABLE TT_SPC IS 'Registro de proteção ao crédito dos parceiros';

-- ---------------------------------------------------------------------------
-- TT_MAI: queued e-mail messages, one per recipient
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqmai START 1;

CREATE TABLE IF NOT EXISTS TT_MAI (
    CODFIL              VARCHAR(3)      NOT NULL,   -- key: branch that queued the message
    SEQUEN              VARCHAR(10)     NOT NULL,   -- key: value of sqmai, right-aligned with blanks
    DATSOL              TIMESTAMP(0),               -- request time (server clock)
    DATENV              TIMESTAMP(0),               -- sent at (filled by the sending process)
    EXCLUI              VARCHAR(1)      DEFAULT 'F',-- "T": to be removed by the sending process
    MAI_TO              VARCHAR(254),               -- recipient
    MAI_CC              VARCHAR(254),               -- copy
    MAI_CB              VARCHAR(254),               -- blind copy
    MAI_FR              VARCHAR(254),               -- sender
    ASSUNT              VARCHAR(254),               -- subject
    TEXTOS              TEXT,                       -- body
    ANEXOS              VARCHAR(254),               -- attachment list (unused by this program)
    FILCLI              VARCHAR(3),                 -- partner: branch
    CODCLI              VARCHAR(6),                 --   code
    FILUSU              VARCHAR(3),                 -- user who queued it: branch
    CODUSU              VARCHAR(3),                 --   code
    TIPMSG              VARCHAR(1),                 -- "T": text message
    CONSTRAINT PK_MAI PRIMARY KEY (CODFIL, SEQUEN)
);
COMMENT ON TABLE TT_MAI IS 'Fila de e-mails para envio';

-- ---------------------------------------------------------------------------
-- TT_ANX: attachments of the queued messages (files of the public archive)
-- ---------------------------------------------------------------------------
CREATE SEQUENCE IF NOT EXISTS sqanx START 1;

CREATE TABLE IF NOT EXISTS TT_ANX (
    CODFIL              VARCHAR(3)      NOT NULL,   -- key: branch
    SEQUEN              VARCHAR(10)     NOT NULL    -- key: attachment number
                        DEFAULT LPAD(NEXTVAL('sqanx')::TEXT, 10, ' '),
    SEQMAI              VARCHAR(10)     NOT NULL,   -- the message (TT_MAI.SEQUEN)
    NOMANX              VARCHAR(254),               -- name the recipient sees
    ANEXO               VARCHAR(254),               -- path relative to TT_CFG.PATH_ARQUIVOS
    CONSTRAINT PK_ANX PRIMARY KEY (CODFIL, SEQUEN),
    CONSTRAINT FK_ANX_MAI FOREIGN KEY (CODFIL, SEQMAI) REFERENCES TT_MAI (CODFIL, SEQUEN)
);
CREATE INDEX IF NOT EXISTS I_ANX_MAI ON TT_ANX (CODFIL, SEQMAI);
COMMENT ON TABLE TT_ANX IS 'Anexos dos e-mails da fila';
