-- Demo store: bonus redemption. Bonus stays valid 30 days and counts from 45 days ago; one unit
-- is worth R$ 0,10. Ana Beatriz Costa (001/106, limit 100) has rows inside their validity, one on
-- its last day, one expired, one granted before the bonus start and a negative adjustment: 85.00
-- available. The register "000" of branch 001 pays from the store's cash account; the
-- redemption is booked on the managerial account "RESGATE DE BÔNUS". The seller may redeem,
-- only the supervisor may adjust by hand.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

UPDATE TT_CFG SET DIAS_BONUS = 30, DATA_BONUS = CURRENT_DATE - 45, VALOR_BON = 0.10;

UPDATE TT_CLI SET MAXBON = 100 WHERE FILCLI = '001' AND CODCLI = '   106';

INSERT INTO TT_BON (CODFIL, SEQUEN, FILCLI, CODCLI, FILUSU, CODUSU, DATOPE, VLRLAN, HISTOR)
SELECT '001', COALESCE((SELECT MAX(SEQUEN) FROM TT_BON WHERE CODFIL = '001'), 0) + ROW_NUMBER() OVER (ORDER BY B.DATOPE),
       '001', '   106', '001', '  3', B.DATOPE, B.VLRLAN, B.HISTOR
  FROM (VALUES (CURRENT_DATE - 60 + TIME '11:00', 50.00, 'Compra anterior ao programa de bônus'),
               (CURRENT_DATE - 40 + TIME '16:30', 15.00, 'Bônus vencido'),
               (CURRENT_DATE - 30 + TIME '09:00', 25.00, 'Bônus no último dia de validade'),
               (CURRENT_DATE - 10 + TIME '14:20', 40.00, 'Bônus de compra'),
               (CURRENT_DATE - 5 + TIME '10:00', -10.00, 'Ajuste manual'),
               (CURRENT_DATE - 2 + TIME '15:45', 30.00, 'Bônus de compra')) B (DATOPE, VLRLAN, HISTOR)
 WHERE NOT EXISTS (SELECT 1 FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   106');

-- the accounts of the redemption
INSERT INTO TT_CTA (CODFIL, NUMCTA, TIPCTA, DESCTA, TITCTA, FILPAI, SEQPAI, TIPPAI, CTAATI) VALUES
    ('001', '501', 'N', 'CAIXA DA LOJA', 'Caixa da Loja', '001', '11', 'G', 'T'),
    ('001', '502', 'G', 'RESGATE DE BÔNUS', 'Resgate de Bônus', '001', '3', 'G', 'T')
ON CONFLICT DO NOTHING;
UPDATE TD_COB SET FILCTA = '001', SEQCTA = '501' WHERE TIPCOB = 'P' AND CODTAB = 1;
INSERT INTO TD_ECF (CODTAB, DESECF, ECFATI, FILECF, NUMECF, PORECF) VALUES
    (1, 'CAIXA 000 DA LOJA', 'T', '001', '000', 1)
ON CONFLICT DO NOTHING;
INSERT INTO TD_CTA (CODTAB, DESCTA, CFGCOL, FILCTA, SEQCTA, TIPCTA) VALUES
    (1, 'RESGATE DE BÔNUS', 'RESGATE_BONUS', '001', '502', 'G')
ON CONFLICT DO NOTHING;

-- the seller redeems bonus
INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT) VALUES ('001', '  2', 374, 'S')
ON CONFLICT DO NOTHING;

-- titles of the columns the redemption added to the dictionary's tables
SELECT nv_titulos_colunas('DCOB', 'TD_COB', ARRAY[['FILCTA', 'Filial da Conta'], ['SEQCTA', 'Conta']]);
SELECT nv_titulos_colunas('CTA', 'TT_CTA', ARRAY[['SEQUEN', 'Sequência']]);
SELECT nv_titulos_colunas('CCC', 'TT_CCC',
    ARRAY[['CODFIL', 'Filial'], ['SEQUEN', 'Sequência'], ['FILUSU', 'Filial do Usuário'], ['CODUSU', 'Usuário'],
          ['NUMDOC', 'Documento'], ['DATOPE', 'Data da Operação'], ['VLRLAN', 'Valor'], ['DATFIS', 'Data Fiscal'],
          ['PORORI', 'Portador de Origem'], ['TIPLAN', 'Tipo de Lançamento'], ['STATUS', 'Situação'],
          ['NUMECF', 'ECF']]);
