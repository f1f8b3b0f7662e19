-- The finance of the demo partners: the building company HORIZONTE (101) bills its current
-- account through the bank in branches 001 and 002 and holds an open account of that type (which
-- therefore cannot be removed); its company agreement is collected in branch 003; its invoices fall due on
-- day 10. The couple's wife (12) earns bonus; the building company D'AVILA (20) was given three
-- credit references. The plan "ANTIGO" (deactivated) is offered to the agreements beside the
-- active ones.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

-- the limit read by the order screen, completed with its plan, billing address and carrier
UPDATE TT_LIM
   SET FILPGT = '001', CODPGT = '  5', FILCOB = '001', ENDCOB = 2, TIPCOB = 'B', CODCOB = 1,
       CARENC = 5, DIAFIX = 10, DESCON = 0, OBSERV = 'Faturar no escritório do Rio.', FATEND = 'F'
 WHERE FILCLI = '001' AND CODCLI = '   101' AND TIPCCC = 1 AND FILPGT IS NULL;

INSERT INTO TT_LIM (FILCLI, CODCLI, TIPCCC, LIMCCC, VSALDO, FILPGT, CODPGT, FILCOB, ENDCOB, TIPCOB, CODCOB,
                    CARENC, DIAFIX, DESCON, OBSERV, FATEND)
VALUES ('001', '   101', 3, 5000.00, 0, '001', '  3', '001', 1, 'P', 1, 0, NULL, -2.50, NULL, 'T')
ON CONFLICT DO NOTHING;

INSERT INTO TT_LIMXFIL (CODFIL, FILCLI, CODCLI, TIPCCC, CODCOB)
SELECT V.CODFIL, '001', '   101', V.TIPCCC, V.CODCOB
  FROM (VALUES ('001', 1, 1), ('002', 1, 2), ('003', 3, 1)) AS V (CODFIL, TIPCCC, CODCOB)
 WHERE NOT EXISTS (SELECT 1 FROM TT_LIMXFIL L WHERE L.FILCLI = '001' AND L.CODCLI = '   101');

INSERT INTO TT_CCC (FILCLI, CODCLI, TIPCCC, SALDO) VALUES
    ('001', '   101', 1, -3500.00)
ON CONFLICT DO NOTHING;

INSERT INTO TT_FXC (FILCLI, CODCLI, TIPCCC, ULTFAT) VALUES
    ('001', '   101', 1, TIMESTAMP '2026-11-30 18:00:00')
ON CONFLICT DO NOTHING;

INSERT INTO TT_DXC (CODFIL, FILCLI, CODCLI, CODCCC, DIAMES, DIASEM, DIAVEN, DIAFIX)
SELECT '001', '001', '   101', 1, 10, 0, 0, 10
 WHERE NOT EXISTS (SELECT 1 FROM TT_DXC WHERE FILCLI = '001' AND CODCLI = '   101');

INSERT INTO TT_BONXCLI (FILCLI, CODCLI, FILVEN, QTDVEN, QTDBON, TIPPAR)
SELECT '001', '    12', '001', 1000, 10, 'C'
 WHERE NOT EXISTS (SELECT 1 FROM TT_BONXCLI WHERE FILCLI = '001' AND CODCLI = '    12');

INSERT INTO TT_RFC (FILCLI, CODCLI, NUMRFC, NOMRFC, ENDERE, DDDFON, NUMFON, E_MAIL, OBSERV, DATINC, ATU_EM) VALUES
    ('001', '    20', 1, 'DEPÓSITO SÃO JORGE', 'RUA DO PORTO, 12', '11', '33334444', 'credito@saojorge.com.br',
     'Cliente desde 2010.', TIMESTAMP '2024-02-01 09:00:00', TIMESTAMP '2024-02-01 09:00:00'),
    ('001', '    20', 2, 'BANCO DO BRASIL - AG. 1234', NULL, '11', '40040001', NULL, NULL,
     TIMESTAMP '2024-02-01 09:00:00', TIMESTAMP '2024-02-01 09:00:00'),
    ('001', '    20', 3, 'CIMENTOS D''ÁGUA', NULL, '19', '32320000', 'financeiro@dagua.com.br', NULL,
     TIMESTAMP '2024-03-10 15:30:00', TIMESTAMP '2024-03-10 15:30:00')
ON CONFLICT DO NOTHING;

-- The running numbers of the detail tables go on after the rows stored with their own numbers.
DO $$
BEGIN
  PERFORM setval('sqdesxcli', GREATEST((SELECT COALESCE(MAX(SEQUEN), 0) FROM TT_DESXCLI)::BIGINT + 1,
                                       nextval('sqdesxcli')), false);
  PERFORM setval('sqbonxcli', GREATEST((SELECT COALESCE(MAX(SEQUEN), 0) FROM TT_BONXCLI)::BIGINT + 1,
                                       nextval('sqbonxcli')), false);
END
$$;

-- Data dictionary of the tables filled here.
INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES
    ('LIM', 'Limites de Conta Corrente', 'TT_LIM'),
    ('LIMXFIL', 'Portadores por Filial dos Limites', 'TT_LIMXFIL'),
    ('CCC', 'Contas Correntes', 'TT_CCC'),
    ('FXC', 'Último Faturamento por Tipo de Conta', 'TT_FXC'),
    ('DXC', 'Datas de Vencimento de Faturamento', 'TT_DXC'),
    ('BONXCLI', 'Bônus Concedidos', 'TT_BONXCLI'),
    ('RFC', 'Referências de Crédito', 'TT_RFC')
ON CONFLICT DO NOTHING;

CREATE TEMPORARY TABLE TMP_TITULOS_FIN (CODTAB VARCHAR(10), NOMCPO VARCHAR(30), NOMUSU VARCHAR(60));
INSERT INTO TMP_TITULOS_FIN VALUES
    ('LIM', 'FILCLI', 'Filial do Parceiro'), ('LIM', 'CODCLI', 'Parceiro'), ('LIM', 'TIPCCC', 'Tipo de Conta'),
    ('LIM', 'LIMCCC', 'Limite'), ('LIM', 'VSALDO', 'Saldo'), ('LIM', 'FILPGT', 'Filial do Plano'),
    ('LIM', 'CODPGT', 'Plano'), ('LIM', 'FILCOB', 'Filial do Endereço de Cobrança'),
    ('LIM', 'ENDCOB', 'Endereço de Cobrança'), ('LIM', 'TIPCOB', 'Tipo de Portador'), ('LIM', 'CODCOB', 'Portador'),
    ('LIM', 'CARENC', 'Carência'), ('LIM', 'DIAFIX', 'Dia Fixo'), ('LIM', 'DESCON', 'Desconto/Acréscimo'),
    ('LIM', 'OBSERV', 'Observação'), ('LIM', 'FATEND', 'Fatura por Endereço'),
    ('LIMXFIL', 'CODFIL', 'Filial'), ('LIMXFIL', 'SEQUEN', 'Sequência'), ('LIMXFIL', 'FILCLI', 'Filial do Parceiro'),
    ('LIMXFIL', 'CODCLI', 'Parceiro'), ('LIMXFIL', 'TIPCCC', 'Tipo de Conta'), ('LIMXFIL', 'CODCOB', 'Portador'),
    ('CCC', 'FILCLI', 'Filial do Parceiro'), ('CCC', 'CODCLI', 'Parceiro'), ('CCC', 'TIPCCC', 'Tipo de Conta'),
    ('CCC', 'SALDO', 'Saldo'),
    ('FXC', 'FILCLI', 'Filial do Parceiro'), ('FXC', 'CODCLI', 'Parceiro'), ('FXC', 'TIPCCC', 'Tipo de Conta'),
    ('FXC', 'ULTFAT', 'Último Faturamento'),
    ('DXC', 'CODFIL', 'Filial'), ('DXC', 'SEQUEN', 'Sequência'), ('DXC', 'FILCLI', 'Filial do Parceiro'),
    ('DXC', 'CODCLI', 'Parceiro'), ('DXC', 'CODCCC', 'Tipo de Conta'), ('DXC', 'DIAMES', 'Dia do Mês'),
    ('DXC', 'DIASEM', 'Dia da Semana'), ('DXC', 'DIAVEN', 'Dias para o Vencimento'),
    ('DXC', 'DIAFIX', 'Vencimento Dia Fixo'),
    ('BONXCLI', 'FILCLI', 'Filial do Parceiro'), ('BONXCLI', 'CODCLI', 'Parceiro'), ('BONXCLI', 'SEQUEN', 'Sequência'),
    ('BONXCLI', 'FILVEN', 'Filial'), ('BONXCLI', 'CLASS1', 'Classe 1'), ('BONXCLI', 'CLASS2', 'Classe 2'),
    ('BONXCLI', 'CLASS3', 'Classe 3'), ('BONXCLI', 'CLASS4', 'Classe 4'),
    ('BONXCLI', 'QTDVEN', 'Quantidade Comprada Até'), ('BONXCLI', 'QTDBON', 'Bônus'),
    ('BONXCLI', 'TIPPAR', 'Tipo de Parceiro'),
    ('RFC', 'FILCLI', 'Filial do Parceiro'), ('RFC', 'CODCLI', 'Parceiro'), ('RFC', 'NUMRFC', 'Número'),
    ('RFC', 'NOMRFC', 'Nome'), ('RFC', 'ENDERE', 'Endereço'), ('RFC', 'DDDFON', 'DDD'), ('RFC', 'NUMFON', 'Telefone'),
    ('RFC', 'E_MAIL', 'E-mail'), ('RFC', 'OBSERV', 'Observação'), ('RFC', 'DATINC', 'Inclusão'),
    ('RFC', 'ATU_EM', 'Atualização');

INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, CODGRU, SEQUEN, TAMCPO, NUMDEC)
SELECT TIT.CODTAB, TIT.NOMCPO, TIT.NOMUSU, TIT.NOMCPO, 'N',
       CASE
         WHEN COL.DATA_TYPE = 'numeric' THEN 'F'
         WHEN COL.DATA_TYPE LIKE 'timestamp%' OR COL.DATA_TYPE = 'date' THEN 'D'
         WHEN COL.DATA_TYPE = 'text' THEN 'M'
         ELSE 'C'
       END,
       'F', 1, COL.ORDINAL_POSITION,
       COALESCE(COL.CHARACTER_MAXIMUM_LENGTH, COL.NUMERIC_PRECISION), COALESCE(COL.NUMERIC_SCALE, 0)
  FROM TMP_TITULOS_FIN TIT
       INNER JOIN TT_ARQ ARQ ON ARQ.CODTAB = TIT.CODTAB
       INNER JOIN INFORMATION_SCHEMA.COLUMNS COL
               ON COL.TABLE_SCHEMA = CURRENT_SCHEMA()
              AND COL.TABLE_NAME = LOWER(ARQ.PATH)
              AND COL.COLUMN_NAME = LOWER(TIT.NOMCPO)
ON CONFLICT (CODTAB, NOMCPO) DO NOTHING;

DROP TABLE TMP_TITULOS_FIN;
