-- Server functions of the partner's registration record: the month's name and an amount written
-- in words with the currency names of the configuration, in the words the documents print.
SET search_path = public, oracle, pg_catalog;
SET client_min_messages = warning;

-- The name of month Mes (1..12) in capitals, cut to Tamanho characters (all of it when null).
CREATE OR REPLACE FUNCTION nomemes(mes numeric, tamanho numeric DEFAULT NULL) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  nomes constant varchar[] := ARRAY['JANEIRO', 'FEVEREIRO', 'MARÇO', 'ABRIL', 'MAIO', 'JUNHO', 'JULHO',
                                    'AGOSTO', 'SETEMBRO', 'OUTUBRO', 'NOVEMBRO', 'DEZEMBRO'];
BEGIN
  IF mes IS NULL OR mes < 1 OR mes > 12 THEN
    RETURN NULL;
  END IF;
  IF tamanho IS NULL THEN
    RETURN nomes[mes::integer];
  END IF;
  RETURN substr(nomes[mes::integer], 1, greatest(tamanho, 0)::integer);
END
$$;

-- One group of three digits (1..999) in words.
CREATE OR REPLACE FUNCTION nv_grupo_extenso(v integer, masculino boolean) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  unidades constant varchar[] := CASE WHEN masculino
    THEN ARRAY['um', 'dois', 'tres', 'quatro', 'cinco', 'seis', 'sete', 'oito', 'nove']
    ELSE ARRAY['uma', 'duas', 'tres', 'quatro', 'cinco', 'seis', 'sete', 'oito', 'nove'] END;
  dezenas constant varchar[] := ARRAY['dez', 'onze', 'doze', 'treze', 'quatorze', 'quinze', 'dezesseis',
                                      'dezessete', 'dezoito', 'dezenove'];
  cheias constant varchar[] := ARRAY['', 'vinte', 'trinta', 'quarenta', 'cinquenta', 'sessenta', 'setenta',
                                     'oitenta', 'noventa'];
  centenas constant varchar[] := ARRAY['cento', 'duzentos', 'trezentos', 'quatrocentos', 'quinhentos',
                                       'seiscentos', 'setecentos', 'oitocentos', 'novecentos'];
  partes varchar[] := ARRAY[]::varchar[];
  r integer := v % 100;
  t varchar;
BEGIN
  IF v = 100 THEN
    RETURN 'cem';
  END IF;
  IF v / 100 > 0 THEN
    partes := partes || centenas[v / 100];
  END IF;
  IF r >= 20 THEN
    t := cheias[r / 10];
    IF r % 10 > 0 THEN
      t := t || ' e ' || unidades[r % 10];
    END IF;
    partes := partes || t;
  ELSIF r >= 10 THEN
    partes := partes || dezenas[r - 9];
  ELSIF r > 0 THEN
    partes := partes || unidades[r];
  END IF;
  RETURN array_to_string(partes, ' e ');
END
$$;

-- A whole number in words followed by a blank ("vinte e um "); zero gives an empty text.
CREATE OR REPLACE FUNCTION nv_numero_extenso(n numeric, masculino boolean) RETURNS varchar
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  escalas_s constant varchar[] := ARRAY['milhao', 'bilhao', 'trilhao', 'quatrilhao'];
  escalas_p constant varchar[] := ARRAY['milhoes', 'bilhoes', 'trilhoes', 'quatrilhoes'];
  grupos integer[] := ARRAY[]::integer[];
  resto numeric := trunc(abs(n));
  ultimo integer := 1;
  k integer;
  v integer;
  t varchar;
  r varchar := '';
BEGIN
  IF resto = 0 THEN
    RETURN '';
  END IF;
  WHILE resto > 0 LOOP                      -- groups of three digits, the units group first
    grupos := grupos || (resto % 1000)::integer;
    resto := trunc(resto / 1000);
  END LOOP;
  WHILE grupos[ultimo] = 0 LOOP
    ultimo := ultimo + 1;
  END LOOP;
  FOR k IN REVERSE array_length(grupos, 1)..1 LOOP
    v := grupos[k];
    CONTINUE WHEN v = 0;
    IF k = 1 THEN
      t := nv_grupo_extenso(v, masculino);
    ELSIF k = 2 THEN
      -- "um mil" from 1,000 to 1,999, "mil" inside larger numbers
      t := CASE WHEN v = 1 THEN CASE WHEN array_length(grupos, 1) = 2 THEN 'um mil' ELSE 'mil' END
                ELSE nv_grupo_extenso(v, masculino) || ' mil' END;
    ELSE
      t := nv_grupo_extenso(v, true) || ' ' || CASE WHEN v = 1 THEN escalas_s[k - 2] ELSE escalas_p[k - 2] END;
    END IF;
    IF r <> '' THEN
      r := r || CASE WHEN k = ultimo AND (v < 100 OR v % 100 = 0) THEN ' e ' ELSE ' ' END;
    END IF;
    r := r || t;
  END LOOP;
  RETURN r || ' ';
END
$$;

-- An amount in words with the currency names of TT_CFG ("cento e vinte reais e cinco centavos").
CREATE OR REPLACE FUNCTION extenso(valor numeric) RETURNS varchar
LANGUAGE plpgsql STABLE AS $$
DECLARE
  sing_int varchar;
  plur_int varchar;
  sing_dec varchar;
  plur_dec varchar;
  inteiro numeric := trunc(abs(coalesce(valor, 0)));
  centavos numeric := round((abs(coalesce(valor, 0)) - trunc(abs(coalesce(valor, 0)))) * 100);
  i varchar;
  d varchar;
  parte varchar := '';
BEGIN
  SELECT lower(trim(singulint)), lower(trim(pluralint)), lower(trim(singuldec)), lower(trim(pluraldec))
    INTO sing_int, plur_int, sing_dec, plur_dec
    FROM tt_cfg LIMIT 1;
  IF centavos = 100 THEN
    inteiro := inteiro + 1;
    centavos := 0;
  END IF;
  i := nv_numero_extenso(inteiro, true);
  d := nv_numero_extenso(centavos, true);
  IF i <> '' THEN
    -- whole millions take "de" before the currency
    parte := i || CASE WHEN inteiro >= 1000000 AND inteiro % 1000000 = 0 AND coalesce(plur_int, '') <> ''
                       THEN 'de ' ELSE '' END
               || coalesce(CASE WHEN i = 'um ' THEN sing_int ELSE plur_int END, '');
  END IF;
  IF d = '' THEN
    RETURN CASE WHEN i = '' THEN 'zero ' || coalesce(plur_int, '') ELSE parte END;
  END IF;
  d := d || coalesce(CASE WHEN d = 'um ' THEN sing_dec ELSE plur_dec END, '');
  RETURN CASE WHEN parte = '' THEN d ELSE parte || ' e ' || d END;
END
$$;
