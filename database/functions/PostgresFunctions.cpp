// The server functions in PostgreSQL's own languages: the same names, arguments and results as
// the C++ ones of Functions.cpp, created in every database with the schema (the server cannot
// call back into the program). Overloads take each argument type the dialect may hand over;
// an argument of unknown type (a text parameter) resolves to the text one.
#include "database/functions/Functions.h"

#include "database/functions/SqlDate.h"

namespace functions {
namespace {

// One PostgreSQL script that can be run again on a database that already has it: every function
// uses CREATE OR REPLACE, and the DO block creates each collation only when pg_collation lacks it.
// A LANGUAGE sql body is checked when it is created, so helpers come first (srv_raise, srv_number,
// srv_datepart_name, srv_fit, srv_like_regex), and an overload that calls another overload sits
// below it. Failing input goes through srv_raise with the server's message text; only srv_divisor
// passes SQLSTATE 22012, and every other call keeps P0001. The @FIRSTDAY@ and @PASTLAST@ marks are
// not SQL and must be filled in before the script runs.
const char* const kServerFunctions = R"SQL(
-- SQL written for the embedded file may name SSCI: on the server the dialect compares texts
-- through srv_ssci, so it is the plain byte order (the schema's views and tables use "C" itself,
-- so that their texts compare with each other); ssci_blind keeps DISTINCT and UNION blind to case.
DO $$ BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'ssci') THEN CREATE COLLATION ssci FROM "C"; END IF;
  IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'ssci_blind') THEN
    CREATE COLLATION ssci_blind (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
  END IF;
END $$;

-- round(float, places), which the server has only for numeric.
CREATE OR REPLACE FUNCTION round(x double precision, places integer) RETURNS double precision LANGUAGE sql IMMUTABLE
AS $$ SELECT round(x::numeric, places)::double precision $$;

CREATE OR REPLACE FUNCTION srv_ssci(text) RETURNS text LANGUAGE sql IMMUTABLE PARALLEL SAFE
AS $$ SELECT upper(rtrim($1 COLLATE "C", ' ')) $$;

CREATE OR REPLACE FUNCTION srv_raise(message text, code text DEFAULT 'P0001') RETURNS void LANGUAGE plpgsql
AS $$ BEGIN RAISE EXCEPTION USING MESSAGE = message, ERRCODE = code; END $$;

-- Text as the server converts it to a number: blanks around, a sign, digits, one point or an
-- exponent; '' is 0; NULL when it is no number.
CREATE OR REPLACE FUNCTION srv_number(t text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE
AS $$
DECLARE s text := btrim(t, E' \t\r\n');
BEGIN
  IF s = '' THEN RETURN 0; END IF;
  IF s !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?$' THEN RETURN NULL; END IF;
  RETURN s::numeric;
END $$;

CREATE OR REPLACE FUNCTION srv_add(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT a || b $$;
CREATE OR REPLACE FUNCTION srv_add(a integer, b integer) RETURNS bigint LANGUAGE sql IMMUTABLE AS $$ SELECT a::bigint + b $$;
CREATE OR REPLACE FUNCTION srv_add(a bigint, b bigint) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a::numeric + b $$;
CREATE OR REPLACE FUNCTION srv_add(a numeric, b numeric) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION srv_add(a double precision, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT a + b $$;
CREATE OR REPLACE FUNCTION srv_add(a timestamp, b numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT a + b * interval '1 day' $$;
CREATE OR REPLACE FUNCTION srv_add(a numeric, b timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT b + a * interval '1 day' $$;
CREATE OR REPLACE FUNCTION srv_add(a text, b numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE n numeric := srv_number(a);
BEGIN
  IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
  IF n IS NULL THEN PERFORM srv_raise('Conversion failed when converting the varchar value ''' || a || ''' to data type int.'); END IF;
  RETURN n + b;
END $$;
CREATE OR REPLACE FUNCTION srv_add(a numeric, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT srv_add(b, a) $$;
CREATE OR REPLACE FUNCTION srv_add(a text, b double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT srv_add(a, b::numeric)::double precision $$;
CREATE OR REPLACE FUNCTION srv_add(a double precision, b text) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT srv_add(b, a::numeric)::double precision $$;
CREATE OR REPLACE FUNCTION srv_add(a text, b integer) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT srv_add(a, b::numeric) $$;
CREATE OR REPLACE FUNCTION srv_add(a integer, b text) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT srv_add(b, a::numeric) $$;

-- Dates: the program's text forms, a day count from 1 Jan 1900, or a date.
CREATE OR REPLACE FUNCTION srv_datetime(t text) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE
SET datestyle = 'ISO, MDY'
AS $$
DECLARE s text := btrim(t);
DECLARE d timestamp;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  IF s ~* '^([0-9]{1,2}[- ]?[a-z]{3,9}[- ]?[0-9]{4}|[a-z]{3,9} +[0-9]{1,2},? +[0-9]{4}|[0-9]{1,2}/[0-9]{1,2}/[0-9]{4}|[0-9]{4}-[0-9]{1,2}-[0-9]{1,2}|[0-9]{8})?([ T]+[0-9]{1,2}:[0-9]{2}(:[0-9]{2}(\.[0-9]{1,3})?)? *([ap]m)?)?$'
     AND s <> '' AND s !~* '[a-z]{3,9}' OR s ~* '^[0-9]{1,2}[- ]?(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*[- ]?[0-9]{4}'
     OR s ~* '^(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]* +[0-9]{1,2},? +[0-9]{4}' THEN
    BEGIN
      IF s ~ '^[0-9]{1,2}:' THEN s := '1900-01-01 ' || s; END IF;
      d := s::timestamp(3);
    EXCEPTION WHEN others THEN
      d := NULL;
    END;
    IF d IS NOT NULL AND d >= '0001-01-01' AND d < '10000-01-01' THEN RETURN d; END IF;
  END IF;
  PERFORM srv_raise('Conversion failed when converting date and/or time from character string.');
  RETURN NULL;
END $$;
CREATE OR REPLACE FUNCTION srv_datetime(n numeric) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE
AS $$ BEGIN
  IF n IS NULL THEN RETURN NULL; END IF;
  IF n < @FIRSTDAY@ OR n >= @PASTLAST@ THEN
    PERFORM srv_raise('Arithmetic overflow error converting expression to data type datetime.');
  END IF;
  RETURN (timestamp '1900-01-01' + n * interval '1 day')::timestamp(3);
END $$;
CREATE OR REPLACE FUNCTION srv_datetime(n double precision) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT srv_datetime(n::numeric) $$;
CREATE OR REPLACE FUNCTION srv_datetime(n integer) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT srv_datetime(n::numeric) $$;
CREATE OR REPLACE FUNCTION srv_datetime(n bigint) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT srv_datetime(n::numeric) $$;
CREATE OR REPLACE FUNCTION srv_datetime(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT d $$;
CREATE OR REPLACE FUNCTION srv_datetime(d date) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT d::timestamp $$;

CREATE OR REPLACE FUNCTION srv_date(d timestamp) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d) $$;
CREATE OR REPLACE FUNCTION srv_date(t text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', srv_datetime(t)) $$;
CREATE OR REPLACE FUNCTION srv_date(n numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', srv_datetime(n)) $$;

CREATE OR REPLACE FUNCTION srv_getdate() RETURNS timestamp LANGUAGE sql STABLE AS $$ SELECT localtimestamp(3) $$;

-- The server's interval names.
CREATE OR REPLACE FUNCTION srv_datepart_name(p text) RETURNS text LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE s text := lower(btrim(p, ' ''"[]'));
BEGIN
  RETURN CASE
    WHEN s IN ('yy', 'yyyy', 'year') THEN 'year' WHEN s IN ('qq', 'q', 'quarter') THEN 'quarter'
    WHEN s IN ('mm', 'm', 'month') THEN 'month' WHEN s IN ('dy', 'y', 'dayofyear') THEN 'dayofyear'
    WHEN s IN ('dd', 'd', 'day') THEN 'day' WHEN s IN ('wk', 'ww', 'week') THEN 'week'
    WHEN s IN ('dw', 'w', 'weekday') THEN 'weekday' WHEN s IN ('hh', 'hour') THEN 'hour'
    WHEN s IN ('mi', 'n', 'minute') THEN 'minute' WHEN s IN ('ss', 's', 'second') THEN 'second'
    WHEN s IN ('ms', 'millisecond') THEN 'millisecond'
    ELSE srv_raise('''' || p || ''' is not a recognized datepart option.')::text END;
END $$;

CREATE OR REPLACE FUNCTION srv_dateadd(p text, n numeric, d timestamp) RETURNS timestamp LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE k bigint; part text := srv_datepart_name(p);
BEGIN
  IF n IS NULL OR d IS NULL THEN RETURN NULL; END IF;
  k := trunc(n);
  RETURN (CASE part
    WHEN 'year' THEN d + k * interval '1 year' WHEN 'quarter' THEN d + k * interval '3 months'
    WHEN 'month' THEN d + k * interval '1 month' WHEN 'week' THEN d + k * interval '7 days'
    WHEN 'hour' THEN d + k * interval '1 hour' WHEN 'minute' THEN d + k * interval '1 minute'
    WHEN 'second' THEN d + k * interval '1 second' WHEN 'millisecond' THEN d + k * interval '1 millisecond'
    ELSE d + k * interval '1 day' END)::timestamp(3);
END $$;
CREATE OR REPLACE FUNCTION srv_dateadd(p text, n numeric, t text) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT srv_dateadd(p, n, srv_datetime(t)) $$;
CREATE OR REPLACE FUNCTION srv_dateadd(p text, n numeric, x numeric) RETURNS timestamp LANGUAGE sql IMMUTABLE AS $$ SELECT srv_dateadd(p, n, srv_datetime(x)) $$;

CREATE OR REPLACE FUNCTION srv_datepart(p text, d timestamp) RETURNS integer LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE part text := srv_datepart_name(p);
BEGIN
  IF d IS NULL THEN RETURN NULL; END IF;
  RETURN CASE part
    WHEN 'year' THEN extract(year FROM d) WHEN 'quarter' THEN extract(quarter FROM d)
    WHEN 'month' THEN extract(month FROM d) WHEN 'dayofyear' THEN extract(doy FROM d)
    WHEN 'day' THEN extract(day FROM d)
    WHEN 'week' THEN (extract(doy FROM d)::integer + extract(dow FROM date_trunc('year', d))::integer - 1) / 7 + 1
    WHEN 'weekday' THEN extract(dow FROM d) + 1 WHEN 'hour' THEN extract(hour FROM d)
    WHEN 'minute' THEN extract(minute FROM d) WHEN 'second' THEN trunc(extract(second FROM d))
    ELSE round(extract(milliseconds FROM d)) % 1000 END;
END $$;
CREATE OR REPLACE FUNCTION srv_datepart(p text, t text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT srv_datepart(p, srv_datetime(t)) $$;
CREATE OR REPLACE FUNCTION srv_datepart(p text, x numeric) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT srv_datepart(p, srv_datetime(x)) $$;

-- Boundaries crossed between two dates, as the server counts them.
CREATE OR REPLACE FUNCTION srv_datediff(p text, a timestamp, b timestamp) RETURNS integer LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE part text := srv_datepart_name(p);
BEGIN
  IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
  RETURN CASE part
    WHEN 'year' THEN extract(year FROM b) - extract(year FROM a)
    WHEN 'quarter' THEN (extract(year FROM b) * 4 + extract(quarter FROM b)) - (extract(year FROM a) * 4 + extract(quarter FROM a))
    WHEN 'month' THEN (extract(year FROM b) * 12 + extract(month FROM b)) - (extract(year FROM a) * 12 + extract(month FROM a))
    WHEN 'week' THEN ((b::date - extract(dow FROM b)::integer) - (a::date - extract(dow FROM a)::integer)) / 7
    WHEN 'hour' THEN floor(extract(epoch FROM date_trunc('hour', b)) / 3600) - floor(extract(epoch FROM date_trunc('hour', a)) / 3600)
    WHEN 'minute' THEN floor(extract(epoch FROM date_trunc('minute', b)) / 60) - floor(extract(epoch FROM date_trunc('minute', a)) / 60)
    WHEN 'second' THEN floor(extract(epoch FROM date_trunc('second', b))) - floor(extract(epoch FROM date_trunc('second', a)))
    WHEN 'millisecond' THEN round(extract(epoch FROM b - a) * 1000)
    ELSE b::date - a::date END;
END $$;
CREATE OR REPLACE FUNCTION srv_datediff(p text, a text, b text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT srv_datediff(p, srv_datetime(a), srv_datetime(b)) $$;
CREATE OR REPLACE FUNCTION srv_datediff(p text, a timestamp, b text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT srv_datediff(p, a, srv_datetime(b)) $$;
CREATE OR REPLACE FUNCTION srv_datediff(p text, a text, b timestamp) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT srv_datediff(p, srv_datetime(a), b) $$;

-- CAST/CONVERT to VARCHAR(n)/CHAR(n): srv_text(value, length, pad, style, source type).
CREATE OR REPLACE FUNCTION srv_fit(s text, n integer, pad integer) RETURNS text LANGUAGE sql IMMUTABLE
AS $$ SELECT CASE WHEN n > 0 AND length(s) > n THEN left(s, n)
                  WHEN pad <> 0 AND n > 0 THEN rpad(s, n) ELSE s END $$;
CREATE OR REPLACE FUNCTION srv_text(d timestamp, n integer, pad integer, style integer, src text) RETURNS text LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE s text; st integer := coalesce(style, 0);
BEGIN
  IF d IS NULL THEN RETURN NULL; END IF;
  s := CASE st
    WHEN 101 THEN to_char(d, 'MM/DD/YYYY') WHEN 1 THEN to_char(d, 'MM/DD/YY')
    WHEN 103 THEN to_char(d, 'DD/MM/YYYY') WHEN 3 THEN to_char(d, 'DD/MM/YY')
    WHEN 112 THEN to_char(d, 'YYYYMMDD') WHEN 12 THEN to_char(d, 'YYMMDD')
    WHEN 120 THEN to_char(d, 'YYYY-MM-DD HH24:MI:SS') WHEN 20 THEN to_char(d, 'YYYY-MM-DD HH24:MI:SS')
    WHEN 121 THEN to_char(d, 'YYYY-MM-DD HH24:MI:SS.MS') WHEN 21 THEN to_char(d, 'YYYY-MM-DD HH24:MI:SS.MS')
    ELSE to_char(d, 'Mon ') || lpad(extract(day FROM d)::integer::text, 2) || to_char(d, ' YYYY ') ||
         lpad(to_char(d, 'FMHH12'), 2) || to_char(d, ':MIAM') END;
  RETURN srv_fit(s, n, pad);
END $$;
CREATE OR REPLACE FUNCTION srv_text(x text, n integer, pad integer, style integer, src text) RETURNS text LANGUAGE plpgsql IMMUTABLE
AS $$ BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  IF src = 'date' THEN RETURN srv_text(srv_datetime(x), n, pad, style, src); END IF;
  RETURN srv_fit(x, n, pad);
END $$;
CREATE OR REPLACE FUNCTION srv_text(x numeric, n integer, pad integer, style integer, src text) RETURNS text LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE s text;
BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  IF src = 'date' THEN RETURN srv_text(srv_datetime(x), n, pad, style, src); END IF;
  s := CASE WHEN src = 'money' THEN to_char(round(x, 2), 'FM999999999999999990.00')
            WHEN src = 'float' THEN rtrim(rtrim(to_char(x::double precision, 'FM9999999999999990.999999'), '0'), '.')
            WHEN x = trunc(x) AND src = 'int' THEN trunc(x)::text
            WHEN x = trunc(x) THEN trunc(x)::text || '.0'
            ELSE (x::double precision)::text END;
  RETURN srv_fit(s, n, pad);
END $$;
CREATE OR REPLACE FUNCTION srv_text(x double precision, n integer, pad integer, style integer, src text) RETURNS text LANGUAGE sql IMMUTABLE
AS $$ SELECT srv_text(x::numeric, n, pad, style, CASE WHEN src IN ('', 'int') THEN 'float' ELSE src END) $$;

CREATE OR REPLACE FUNCTION srv_int(x numeric) RETURNS integer LANGUAGE plpgsql IMMUTABLE
AS $$ BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  IF trunc(x) > 2147483647 OR trunc(x) < -2147483648 THEN
    PERFORM srv_raise('Arithmetic overflow error converting expression to data type int.');
  END IF;
  RETURN trunc(x)::integer;
END $$;
CREATE OR REPLACE FUNCTION srv_int(x double precision) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT srv_int(x::numeric) $$;
CREATE OR REPLACE FUNCTION srv_int(x bigint) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT srv_int(x::numeric) $$;
CREATE OR REPLACE FUNCTION srv_int(x integer) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION srv_int(t text) RETURNS integer LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE n numeric := srv_number(t);
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  IF n IS NULL OR n <> trunc(n) OR btrim(t) ~ '[.eE]' THEN
    PERFORM srv_raise('Conversion failed when converting the varchar value ''' || t || ''' to data type int.');
  END IF;
  RETURN srv_int(n);
END $$;

CREATE OR REPLACE FUNCTION srv_float(x numeric) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT x::double precision $$;
CREATE OR REPLACE FUNCTION srv_float(x double precision) RETURNS double precision LANGUAGE sql IMMUTABLE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION srv_float(t text) RETURNS double precision LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE n numeric := srv_number(t);
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  IF n IS NULL THEN PERFORM srv_raise('Error converting data type varchar to float.'); END IF;
  RETURN n::double precision;
END $$;

-- Money: four decimals, halves away from zero, within the server's range.
CREATE OR REPLACE FUNCTION srv_money(x numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE r numeric := round(x, 4);
BEGIN
  IF x IS NULL THEN RETURN NULL; END IF;
  IF r > 922337203685477.5807 OR r < -922337203685477.5808 THEN
    PERFORM srv_raise('Arithmetic overflow error converting expression to data type money.');
  END IF;
  RETURN r;
END $$;
CREATE OR REPLACE FUNCTION srv_money(x double precision) RETURNS numeric LANGUAGE sql IMMUTABLE AS $$ SELECT srv_money(x::numeric) $$;
CREATE OR REPLACE FUNCTION srv_money(t text) RETURNS numeric LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE n numeric := srv_number(t);
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  IF n IS NULL THEN PERFORM srv_raise('Cannot convert a char value to money. The char value has incorrect syntax.'); END IF;
  RETURN srv_money(n);
END $$;

CREATE OR REPLACE FUNCTION srv_bit(x numeric) RETURNS smallint LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN x IS NULL THEN NULL WHEN x <> 0 THEN 1 ELSE 0 END::smallint $$;
CREATE OR REPLACE FUNCTION srv_bit(x double precision) RETURNS smallint LANGUAGE sql IMMUTABLE AS $$ SELECT srv_bit(x::numeric) $$;
CREATE OR REPLACE FUNCTION srv_bit(x boolean) RETURNS smallint LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN x THEN 1 WHEN NOT x THEN 0 END::smallint $$;
CREATE OR REPLACE FUNCTION srv_bit(t text) RETURNS smallint LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE s text := upper(btrim(t)); n numeric;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  IF s = 'TRUE' THEN RETURN 1; END IF;
  IF s = 'FALSE' THEN RETURN 0; END IF;
  n := srv_number(s);
  IF n IS NULL THEN PERFORM srv_raise('Conversion failed when converting the varchar value ''' || t || ''' to data type bit.'); END IF;
  RETURN srv_bit(n);
END $$;

CREATE OR REPLACE FUNCTION srv_left(s text, n integer) RETURNS text LANGUAGE plpgsql IMMUTABLE
AS $$ BEGIN
  IF s IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  IF n < 0 THEN PERFORM srv_raise('Invalid length parameter passed to the left function.'); END IF;
  RETURN left(s, n);
END $$;
CREATE OR REPLACE FUNCTION srv_right(s text, n integer) RETURNS text LANGUAGE plpgsql IMMUTABLE
AS $$ BEGIN
  IF s IS NULL OR n IS NULL THEN RETURN NULL; END IF;
  IF n < 0 THEN PERFORM srv_raise('Invalid length parameter passed to the right function.'); END IF;
  RETURN right(s, n);
END $$;
CREATE OR REPLACE FUNCTION srv_left(x numeric, n integer) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT srv_left(x::text, n) $$;
CREATE OR REPLACE FUNCTION srv_right(x numeric, n integer) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT srv_right(x::text, n) $$;
CREATE OR REPLACE FUNCTION srv_len(s text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length(rtrim(s, ' ')) $$;
CREATE OR REPLACE FUNCTION srv_len(x numeric) RETURNS integer LANGUAGE sql IMMUTABLE AS $$ SELECT length(x::text) $$;
CREATE OR REPLACE FUNCTION srv_charindex(f text, s text, start integer DEFAULT 1) RETURNS integer LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE st integer := greatest(coalesce(start, 1), 1); p integer;
BEGIN
  IF f IS NULL OR s IS NULL THEN RETURN NULL; END IF;
  IF f = '' THEN RETURN 0; END IF;
  p := strpos(substr(upper(s COLLATE "C"), st), upper(f COLLATE "C"));
  RETURN CASE WHEN p = 0 THEN 0 ELSE p + st - 1 END;
END $$;

-- LIKE as the server reads its patterns ([abc], [a-c], [^abc] classes), letters compared
-- without regard to case, the value's trailing blanks ignored.
CREATE OR REPLACE FUNCTION srv_like_regex(p text, esc text) RETURNS text LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE r text := '^'; i integer := 1; c text; close integer;
BEGIN
  WHILE i <= length(p) LOOP
    c := substr(p, i, 1);
    IF esc IS NOT NULL AND c = esc AND i < length(p) THEN
      r := r || regexp_replace(substr(p, i + 1, 1), '([^A-Za-z0-9 ])', '\\\1', 'g'); i := i + 2; CONTINUE;
    ELSIF c = '%' THEN r := r || '.*';
    ELSIF c = '_' THEN r := r || '.';
    ELSIF c = '[' THEN
      close := strpos(substr(p, i + 1), ']');
      IF close > 0 THEN
        r := r || '[' || CASE WHEN substr(p, i + 1, 1) = '^' THEN '^' || replace(substr(p, i + 2, close - 2), '\', '\\')
                              ELSE replace(substr(p, i + 1, close - 1), '\', '\\') END || ']';
        i := i + close + 1; CONTINUE;
      END IF;
      r := r || '\[';
    ELSE r := r || regexp_replace(c, '([^A-Za-z0-9 ])', '\\\1', 'g');
    END IF;
    i := i + 1;
  END LOOP;
  RETURN r || '$';
END $$;
CREATE OR REPLACE FUNCTION srv_like(s text, p text, esc text DEFAULT NULL) RETURNS integer LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE r text;
BEGIN
  IF s IS NULL OR p IS NULL THEN RETURN NULL; END IF;
  IF esc IS NOT NULL AND length(esc) <> 1 THEN PERFORM srv_raise('The escape character must be a single character.'); END IF;
  r := srv_like_regex(upper(p COLLATE "C"), esc);
  RETURN CASE WHEN upper(s COLLATE "C") ~ r OR upper(rtrim(s, ' ') COLLATE "C") ~ r THEN 1 ELSE 0 END;
END $$;

CREATE OR REPLACE FUNCTION srv_divisor(x numeric) RETURNS numeric LANGUAGE plpgsql IMMUTABLE
AS $$ BEGIN IF x = 0 THEN PERFORM srv_raise('Divide by zero error encountered.', '22012'); END IF; RETURN x; END $$;
CREATE OR REPLACE FUNCTION srv_divisor(x integer) RETURNS integer LANGUAGE plpgsql IMMUTABLE
AS $$ BEGIN IF x = 0 THEN PERFORM srv_raise('Divide by zero error encountered.', '22012'); END IF; RETURN x; END $$;
CREATE OR REPLACE FUNCTION srv_divisor(x bigint) RETURNS bigint LANGUAGE plpgsql IMMUTABLE
AS $$ BEGIN IF x = 0 THEN PERFORM srv_raise('Divide by zero error encountered.', '22012'); END IF; RETURN x; END $$;
CREATE OR REPLACE FUNCTION srv_divisor(x double precision) RETURNS double precision LANGUAGE plpgsql IMMUTABLE
AS $$ BEGIN IF x = 0 THEN PERFORM srv_raise('Divide by zero error encountered.', '22012'); END IF; RETURN x; END $$;

-- SOUNDEX and DIFFERENCE as the server computes them (see functions::Soundex).
CREATE OR REPLACE FUNCTION srv_soundex(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE s text; i integer := 1; c text; k text; last text; out text;
BEGIN
  IF t IS NULL THEN RETURN NULL; END IF;
  s := ltrim(t, ' ');
  IF s = '' THEN RETURN ''; END IF;
  IF substr(s, 1, 1) !~ '^[A-Za-z]$' THEN RETURN '0000'; END IF;
  s := upper(s COLLATE "C");
  out := substr(s, 1, 1);
  last := translate(out, 'BFPVCGJKQSXZDTLMNRHWAEIOUY', '11112222222233455600000000');
  IF out IN ('H', 'W') THEN last := 'h'; END IF;
  i := 2;
  WHILE i <= length(s) AND length(out) < 4 LOOP
    c := substr(s, i, 1);
    EXIT WHEN c !~ '^[A-Z]$';
    IF c IN ('H', 'W') THEN i := i + 1; CONTINUE; END IF;
    k := translate(c, 'BFPVCGJKQSXZDTLMNRAEIOUY', '111122222222334556000000');
    IF k = '0' THEN last := '0';
    ELSE
      IF k <> last THEN out := out || k; END IF;
      last := k;
    END IF;
    i := i + 1;
  END LOOP;
  RETURN rpad(out, 4, '0');
END $$;
CREATE OR REPLACE FUNCTION srv_difference(a text, b text) RETURNS integer LANGUAGE plpgsql IMMUTABLE
AS $$ DECLARE sa text := srv_soundex(a); sb text := srv_soundex(b); level integer := 0; f integer := 1; at integer; k integer;
BEGIN
  IF a IS NULL OR b IS NULL THEN RETURN NULL; END IF;
  IF sa = sb THEN RETURN 4; END IF;
  IF length(sa) < 4 OR length(sb) < 4 THEN RETURN 0; END IF;
  IF substr(sa, 1, 1) = substr(sb, 1, 1) THEN level := 1; END IF;
  FOR k IN 2..4 LOOP
    at := strpos(substr(sa, f), substr(sb, k, 1));
    IF at > 0 THEN level := level + 1; f := f + at - 1; ELSE f := 1; END IF;
  END LOOP;
  RETURN level;
END $$;
)SQL";

}  // namespace

// Builds the script that creates the server functions in a PostgreSQL database. It copies the
// template, writes the decimal text of kFirstDayNumber and kDayNumberPastLast over every
// @FIRSTDAY@ and @PASTLAST@, and returns the result. Both marks appear only in
// srv_datetime(numeric), where they bound a day count from 1900-01-01. The numeric overloads of
// srv_date, srv_dateadd and srv_datepart, and srv_text with source 'date', all pass through it.
// For example, srv_datetime(1.5), when it lies within the bounds, gives 1900-01-02 12:00:00.000.
std::vector<std::string> PostgresServerFunctions() {
    // Each call makes a fresh copy, so the template keeps its marks and every call returns the
    // same script.
    std::string sql = kServerFunctions;
    // Replaces every occurrence of a mark in sql, which the lambda reaches by reference.
    auto replace = [&](const std::string& mark, const std::string& value) {
        // After each replacement the search resumes where the value was written. The values are
        // number texts with no '@', so a written value is never found again as a mark. A mark
        // absent from the text leaves sql unchanged.
        for (size_t at = sql.find(mark); at != std::string::npos; at = sql.find(mark, at)) sql.replace(at, mark.size(), value);
    };
    // This is the inclusive lower bound: a day count n below it raises 'Arithmetic overflow error
    // converting expression to data type datetime.' Taking it from the SqlDate.h constant, instead
    // of typing a number into the SQL, keeps the PostgreSQL bound tied to that constant.
    replace("@FIRSTDAY@", std::to_string(kFirstDayNumber));
    // This is the exclusive upper bound: n equal to or above it raises the same error. A
    // fractional n just short of it is still accepted, and the resulting timestamp is cut to
    // milliseconds by the timestamp(3) cast.
    replace("@PASTLAST@", std::to_string(kDayNumberPastLast));
    // All the statements, DO block included, go back as a single string in a one-element vector.
    return {sql};
}

}  // namespace functions
