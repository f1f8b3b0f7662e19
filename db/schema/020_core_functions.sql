-- Server functions over the core tables.
SET search_path = public, oracle, pg_catalog;

-- The next value of a named server counter, as text. Server counters live in TT_COD under
-- the branch '*', apart from the per-branch counters the program keeps itself.
CREATE FUNCTION proximocodigo(nome text, serie text) RETURNS text
LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  v numeric;
BEGIN
  IF nome IS NULL OR btrim(nome) = '' THEN
    PERFORM raise_application_error(20001, 'Contador sem nome.');
  END IF;
  LOOP
    UPDATE tt_cod SET ultcod = coalesce(ultcod, 0) + 1
     WHERE codtab = nome AND filcod = '*' AND coalesce(codser, '') = coalesce(serie, '')
    RETURNING ultcod INTO v;
    IF FOUND THEN
      RETURN v::text;
    END IF;
    BEGIN
      INSERT INTO tt_cod (codtab, filcod, codser, ultcod) VALUES (nome, '*', serie, 1);
      RETURN '1';
    EXCEPTION WHEN unique_violation THEN
      -- another session created the counter meanwhile: increment it
    END;
  END LOOP;
END
$$;

-- A user's permission text: character N is 'S' when permission N is granted. The schema
-- owner holds every permission.
CREATE FUNCTION permissoesusuario(p_filusu varchar, p_codusu varchar) RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_apelido varchar;
  v_texto char(1)[];
  r record;
BEGIN
  SELECT apeusu INTO v_apelido FROM tt_usu WHERE filusu = p_filusu AND codusu = p_codusu;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF upper(v_apelido) = upper(qualdono()) THEN
    RETURN repeat('S', 1000);
  END IF;
  v_texto := array_fill('N'::char(1), ARRAY[1000]);
  FOR r IN SELECT numprm, permit FROM tt_pus
            WHERE filusu = p_filusu AND codusu = p_codusu AND numprm BETWEEN 1 AND 1000 LOOP
    v_texto[r.numprm::int] := CASE WHEN r.permit = 'S' THEN 'S' ELSE 'N' END;
  END LOOP;
  RETURN array_to_string(v_texto, '');
END
$$;
