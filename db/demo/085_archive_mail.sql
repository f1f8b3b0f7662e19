-- Sender addresses of the demo users, so reports can be queued by e-mail from the preview.
-- The archive root TT_CFG.PATH_ARQUIVOS is left to the installation (a shared folder).
SET search_path = public, oracle, pg_catalog;

UPDATE TT_USU
   SET E_MAIL = LOWER(BTRIM(APEUSU)) || '@norveltintas.com.br'
 WHERE E_MAIL IS NULL
   AND APEUSU IS NOT NULL;
