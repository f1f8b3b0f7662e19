-- Server functions the partner registry's statements call: texts without accents, path
-- separators, and the credit score of a natural person with its suggestions.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- The text with its accented letters (and the cedilla) replaced by the plain ones.
CREATE OR REPLACE FUNCTION tiraacento(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT translate(p_texto,
                   'áàâãäéèêëíìîïóòôõöúùûüçÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇ',
                   'aaaaaeeeeiiiiooooouuuucAAAAAEEEEIIIIOOOOOUUUUC')
$$;

-- A path with the separators of this server's platform ("/"); "\" becomes "/".
CREATE OR REPLACE FUNCTION to_path(p_caminho text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(p_caminho, E'\\', '/')
$$;

-- The points of a partner's credit score, from the registration (residence, job, income,
-- holdings), the purchase history and the delays; the kinds 'LIMITE' and 'LIMMAX' give the
-- credit limit the points are worth, 'PREMAX' the largest instalment, 'PONTOS' the points.
-- A partner that is no natural person, or that is unknown, scores 0.
CREATE OR REPLACE FUNCTION creditscore_pontos(p_filcli varchar, p_codcli varchar, p_tipo varchar)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
  cli record;
  spc record;
  v_pontos numeric := 0;
  v_compras numeric;
BEGIN
  SELECT flgtip, coalesce(maiatr, 0) AS maiatr, coalesce(totpar, 0) AS totpar,
         coalesce(totatr, 0) AS totatr
    INTO cli
    FROM tt_cli
   WHERE filcli = p_filcli AND codcli = p_codcli;
  IF NOT FOUND OR coalesce(cli.flgtip, 0) <> 0 THEN
    RETURN 0;
  END IF;
  SELECT * INTO spc FROM tt_spc WHERE filcli = p_filcli AND codcli = p_codcli LIMIT 1;
  IF FOUND THEN
    v_pontos := v_pontos
              + CASE WHEN coalesce(spc.mormes, 0) >= 60 THEN 20
                     WHEN coalesce(spc.mormes, 0) >= 24 THEN 10 ELSE 0 END
              + CASE WHEN coalesce(spc.atumes, 0) >= 36 THEN 20
                     WHEN coalesce(spc.atumes, 0) >= 12 THEN 10 ELSE 0 END
              + CASE WHEN spc.tipres = 2 THEN 15 WHEN spc.tipres = 1 THEN 8 ELSE 0 END
              + least(30, floor(coalesce(spc.salbas, 0) / 200))
              + CASE WHEN spc.temaut = 'T' THEN 5 ELSE 0 END
              + CASE WHEN spc.tem_cc = 'T' THEN 5 ELSE 0 END
              + CASE WHEN spc.tem_tc IN ('T', 'E') THEN 5 ELSE 0 END;
  END IF;
  SELECT count(*) INTO v_compras
    FROM tt_ven
   WHERE filcli = p_filcli AND codcli = p_codcli AND coalesce(flgest, ' ') <> 'C';
  v_pontos := v_pontos + least(20, 2 * v_compras);
  -- delays cost points: the largest one and the average per instalment
  v_pontos := v_pontos - least(40, floor(cli.maiatr / 5))
            - CASE WHEN cli.totpar > 0 THEN least(20, floor(cli.totatr / cli.totpar)) ELSE 0 END;
  IF v_pontos < 0 THEN
    v_pontos := 0;
  END IF;
  RETURN CASE upper(p_tipo)
           WHEN 'LIMITE' THEN v_pontos * 50
           WHEN 'LIMMAX' THEN v_pontos * 50
           WHEN 'PREMAX' THEN round(v_pontos * 50 / 6, 2)
           ELSE v_pontos
         END;
END
$$;

-- What the partner could register to improve its credit score, one suggestion per line.
CREATE OR REPLACE FUNCTION creditscorecadastro(p_filcli varchar, p_codcli varchar) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
  spc record;
  v_texto text := '';
BEGIN
  SELECT * INTO spc FROM tt_spc WHERE filcli = p_filcli AND codcli = p_codcli LIMIT 1;
  IF NOT FOUND THEN
    RETURN 'Preencha os dados de SPC do parceiro.';
  END IF;
  IF coalesce(spc.mormes, 0) = 0 THEN
    v_texto := v_texto || 'Informe o tempo de residência.' || chr(13) || chr(10);
  END IF;
  IF coalesce(spc.atumes, 0) = 0 THEN
    v_texto := v_texto || 'Informe o tempo no emprego atual.' || chr(13) || chr(10);
  END IF;
  IF coalesce(spc.salbas, 0) = 0 THEN
    v_texto := v_texto || 'Informe o salário.' || chr(13) || chr(10);
  END IF;
  IF spc.tipres IS NULL OR spc.tipres = 5 THEN
    v_texto := v_texto || 'Informe o tipo de residência.' || chr(13) || chr(10);
  END IF;
  RETURN v_texto;
END
$$;
