-- Invoice 703 of customer 101 in full: its delivery, billing and collection addresses, the store's
-- own fields of the sale, and on its paint line the external number, the IPI situation and the
-- import declaration the paint came in with.

-- the store's own fields of sales
ALTER TABLE TP_VEN ADD COLUMN IF NOT EXISTS OBRA VARCHAR(40);
ALTER TABLE TP_VEN ADD COLUMN IF NOT EXISTS PINTOR VARCHAR(40);
INSERT INTO TP_LAY (CODTAB, NOMCPO, NOMUSU, TIPCPO, TIPFIL, DESCPO, PODNUL) VALUES
    ('PVEN', 'OBRA', 'Obra', 'C', NULL, 'Obra onde a tinta será aplicada', 'T'),
    ('PVEN', 'PINTOR', 'Pintor responsável', 'C', NULL, 'Pintor responsável pela obra', 'T')
ON CONFLICT DO NOTHING;
INSERT INTO TP_VEN (CODFIL, SEQUEN, OBRA, PINTOR)
SELECT VEN.CODFIL, VEN.SEQUEN, 'Edifício Aurora, bloco B', 'JOSÉ PEREIRA'
  FROM TT_VEN VEN
 WHERE VEN.CODFIL = '001' AND VEN.NUMNOT = '   703' AND VEN.CNT_RO = '0' AND VEN.SERNOT = '1'
ON CONFLICT DO NOTHING;

-- delivered to the first address, billed at the second, collected at the first
UPDATE TT_VEN SET FILENT = '001', ENDENT = 1, FILFAT = '001', ENDFAT = 2, FILCOB = '001', ENDCOB = 1
 WHERE CODFIL = '001' AND NUMNOT = '   703' AND CNT_RO = '0' AND SERNOT = '1' AND FILENT IS NULL;

INSERT INTO TT_OIP (CODFIL, SEQUEN, DOCIMP, DATOPE, TIPDOC) VALUES
    ('001', '       901', '26/1234567-8', TIMESTAMP '2026-10-02 00:00:00', '0')
ON CONFLICT DO NOTHING;
UPDATE TT_IVE IVE SET NUMEXT = 'PED-WEB-3301', VINCUL = 'N', TIPPRO = 'P', SITIPI = '50', TRAIMP = '2',
                      FILOIP = '001', SEQOIP = '       901', BAS_II = 280.00, VLR_II = 39.20, VLRADU = 12.50,
                      PERPISCRE = 1.65, VLRPISCRE = 6.60, PERCOFCRE = 7.60, VLRCOFCRE = 30.40
  FROM TT_VEN VEN
 WHERE VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN AND VEN.CODFIL = '001' AND VEN.NUMNOT = '   703'
   AND VEN.SERNOT = '1' AND VEN.CNT_RO = '0' AND IVE.NUMITE = 1 AND IVE.NUMEXT IS NULL;
