-- The financial module of the demo store: the chart of accounts, each branch's accounts by
-- purpose, the treasury and change-cheque accounts, the cheque book for change; a sale paid in
-- cash, by card and by cheque (with change), a purchase grouped into another one's invoice, a
-- payment to sundry payees; and the ledger brought up to date for everything written so far.
SET search_path = public, oracle, pg_catalog;
SET client_encoding = 'UTF8';

INSERT INTO TT_CTA (CODFIL, NUMCTA, TIPCTA, DESCTA, TITCTA, FILPAI, SEQPAI, TIPPAI) VALUES
    ('001', '1',   'G', 'ATIVO',                      'Ativo',                      NULL,  NULL, NULL),
    ('001', '11',  'G', 'DISPONIVEL',                 'Disponível',                 '001', '1',  'G'),
    ('001', '111', 'N', 'CAIXA GERAL',                'Caixa Geral',                '001', '11', 'G'),
    ('001', '112', 'N', 'BANCO DO BRASIL',            'Banco do Brasil',            '001', '11', 'G'),
    ('001', '113', 'N', 'CHEQUES EM CARTEIRA',        'Cheques em Carteira',        '001', '11', 'G'),
    ('001', '114', 'N', 'CHEQUE-TROCO',               'Cheque-Troco',               '001', '11', 'G'),
    ('001', '115', 'N', 'CAIXA FILIAL CENTRO',        'Caixa Filial Centro',        '001', '11', 'G'),
    ('001', '12',  'G', 'CREDITOS',                   'Créditos',                   '001', '1',  'G'),
    ('001', '121', 'G', 'CLIENTES A RECEBER',         'Clientes a Receber',         '001', '12', 'G'),
    ('001', '122', 'G', 'CARTOES A RECEBER',          'Cartões a Receber',          '001', '12', 'G'),
    ('001', '123', 'G', 'CHEQUES DEVOLVIDOS',         'Cheques Devolvidos',         '001', '12', 'G'),
    ('001', '124', 'G', 'CONTA CORRENTE CLIENTES',    'Conta Corrente de Clientes', '001', '12', 'G'),
    ('001', '125', 'G', 'TITULOS A RECEBER',          'Títulos a Receber',          '001', '12', 'G'),
    ('001', '2',   'G', 'PASSIVO',                    'Passivo',                    NULL,  NULL, NULL),
    ('001', '21',  'G', 'FORNECEDORES',               'Fornecedores',               '001', '2',  'G'),
    ('001', '3',   'G', 'RESULTADO',                  'Resultado',                  NULL,  NULL, NULL),
    ('001', '31',  'G', 'RECEITA DE VENDAS',          'Receita de Vendas',          '001', '3',  'G'),
    ('001', '32',  'G', 'COMPRAS DE MERCADORIAS',     'Compras de Mercadorias',     '001', '3',  'G')
ON CONFLICT DO NOTHING;

INSERT INTO TT_CTF (CODFIL, FINALI, FILCTA, SEQCTA, TIPCTA)
SELECT FIL.CODFIL, X.FINALI, '001', X.SEQCTA, X.TIPCTA
  FROM TD_FIL FIL
       CROSS JOIN (VALUES ('CLI', '121', 'G'), ('VEN', '31', 'G'), ('CHE', '113', 'N'), ('CHD', '123', 'G'),
                          ('CAR', '122', 'G'), ('CCC', '124', 'G'), ('TIT', '125', 'G'), ('FOR', '21', 'G'),
                          ('EST', '32', 'G'), ('BCO', '112', 'N')) X (FINALI, SEQCTA, TIPCTA)
 WHERE FIL.CODFIL IN ('001', '002')
ON CONFLICT DO NOTHING;

-- Treasury of every branch; change-cheque account of the active ones (the old branch has none).
UPDATE TD_FIL SET TESFIL = '001', TESSEQ = CASE CODFIL WHEN '002' THEN '115' ELSE '111' END, TESTIP = 'N';
UPDATE TD_FIL SET FIL_CT = '001', SEQ_CT = '114', TIP_CT = 'N' WHERE CODFIL IN ('001', '002');

INSERT INTO TT_CTB (CODFIL, SEQUEN, FILCTA, SEQCTA, TIPCTA, NUMINI, NUMFIM, CHETRO)
VALUES ('001', 1, '001', '112', 'N', 850001, 850050, 'T')
ON CONFLICT DO NOTHING;

-- A sale of Carlos Alberto Prado paid in cash, by card and by a cheque that left 20,00 of change.
INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, FILCLI, CODCLI, FLGEST, FILPGT, CODPGT, DATHOR,
                    VLRTOT, VLRLIQ, VLRNOT)
VALUES ('001', '000', '1', '   401', '       401', TIMESTAMP '2026-12-10 11:00:00', '001', '   107', 'E', '001', '  1',
        TIMESTAMP '2026-12-10 11:00:00', 600.00, 600.00, 600.00)
ON CONFLICT DO NOTHING;
INSERT INTO TT_CHR (CODFIL, SEQUEN, FILCLI, CODCLI, NUMBCO, NUMAGE, NUMCTA, NUMCHE, DATEMI, DATVEN, VLRCHE, VLRTRO,
                    FLGEST, FILUSU, CODUSU, OBSERV)
VALUES ('001', '       901', '001', '   107', '341', '0450', '11223-4', '000077', TIMESTAMP '2026-12-10 11:00:00',
        TIMESTAMP '2027-01-10 00:00:00', 220.00, 20.00, 'A', '001', '  4', NULL)
ON CONFLICT DO NOTHING;
INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST, TIPCOB, PORTAD, CARTAO,
                    SEQCHE, FILUSU, CODUSU)
VALUES ('001', '       401', 1, ' 0', TIMESTAMP '2026-12-10 00:00:00', TIMESTAMP '2026-12-10 11:00:00', 150.00, 150.00,
        'P', 'D', 1, NULL, NULL, '001', '  4'),
       ('001', '       401', 2, ' 0', TIMESTAMP '2026-12-10 00:00:00', TIMESTAMP '2026-12-10 11:00:00', 250.00, 250.00,
        'P', 'C', 1, 'VISA 4111', NULL, '001', '  4'),
       ('001', '       401', 3, ' 0', TIMESTAMP '2026-12-10 00:00:00', TIMESTAMP '2026-12-10 11:00:00', 200.00, 200.00,
        'P', 'H', 1, NULL, '       901', '001', '  4')
ON CONFLICT DO NOTHING;

-- A freight purchase billed on the invoice of purchase 1; a payment document to sundry payees.
INSERT INTO TT_COM (CODFIL, SEQUEN, FILFOR, CODFOR, CODSER, SUBSER, NUMNOT, FINNFE, DATOPE, FLGEST, VLRTOT, SEQFAT)
VALUES ('001', 3, '001', '   104', '1', NULL, '0000001003', '1', TIMESTAMP '2026-11-01 10:30:00', 'A', 120.00, 1)
ON CONFLICT DO NOTHING;
INSERT INTO TT_DOP (CODFIL, SEQUEN, FILCLI, CODCLI, DATPGT, VLRDOC, DESDOC)
VALUES ('001', '         2', NULL, NULL, TIMESTAMP '2026-12-05 00:00:00', 75.00, 'Recibo de fretes avulsos')
ON CONFLICT DO NOTHING;

-- The ledger of everything written so far; what later files write waits in the queue.
SELECT CriaTEF();
SELECT AtualizaFinanceiro();
