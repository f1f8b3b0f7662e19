-- Demo: the branch parameters the order screen reads, declared and switched off (a parameter
-- without a value reads as off, an empty text as empty).
SET client_encoding = 'UTF8';

INSERT INTO TT_PCS (ID_PCS, NOMPCS, TIPPCS, PCSATI, PCSGER, PCSFIL, PCSECF, PCSSER, DESPCS)
SELECT V.ID_PCS, V.NOMPCS, V.TIPPCS, 'T', 'T', 'T', 'F', 'F', V.DESPCS
  FROM (VALUES
    (2101, 'BASE_ICMSPROPRIO_MARJ', 'B', 'Base do ICMS próprio pela margem'),
    (2102, 'FRETE_REGIAOPESO_ENT',  'B', 'Frete por região e peso calculado por carga'),
    (2103, 'SEPARAR_TIP_3',         'B', 'Televenda oferece Retira no Depósito'),
    (2104, 'OBRIGA_TIPPGT_TELEVE',  'B', 'Televenda exige tipo de pagamento'),
    (2105, 'USA_ORC_KIT_SEP',       'B', 'Orçamento de kit com separação'),
    (2106, 'SEL_AUT_TABPRE_CT',     'B', 'Tabela de preço pelas categorias do cliente'),
    (2107, 'EXIBE_LUC_GRIDIOR',     'B', 'Lucratividade na grade de itens do orçamento'),
    (2108, 'PERMITE_EDT_ISS_ORD',   'B', 'Retenções de serviço editáveis no orçamento'),
    (2109, 'PERMITEMULTSERVICOS',   'B', 'Até cinco itens em documento com serviços'),
    (2110, 'APLINSSCOMODESCORD',    'B', 'INSS retido como desconto do orçamento'),
    (2111, 'APLIRRFCOMODESCORD',    'B', 'IRRF retido como desconto do orçamento'),
    (2112, 'SEMPRE_RESERVA_DAVTV',  'B', 'Sempre reserva DAV de televenda'),
    (2113, 'PRECO_INFORMADO',       'B', 'Preço informado no item'),
    (2114, 'EDITAR_ITEM_PENDENTE',  'B', 'Permite editar item pendente'),
    (2115, 'MEIOPGT_ORC_DESK',      'B', 'Meio de pagamento por parcela no orçamento'),
    (2116, 'PIS_S_ICMS_VEN',        'B', 'PIS e COFINS sem o ICMS na venda')
  ) AS V(ID_PCS, NOMPCS, TIPPCS, DESPCS)
 WHERE NOT EXISTS (SELECT 1 FROM TT_PCS P WHERE P.NOMPCS = V.NOMPCS);
