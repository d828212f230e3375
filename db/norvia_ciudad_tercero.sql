-- CIUDAD_TERCERO: the place of a third party: city name, department name, the city's DANE code
-- (its first two characters are the department's), country code and name, and the PLEMSI
-- municipality id. One row for a known third party (with empty values where its city is not
-- recorded); no row for an unknown NIT.

SET TERM ^ ;

CREATE OR ALTER PROCEDURE CIUDAD_TERCERO (NIT VARCHAR(20))
RETURNS (
    CIU     VARCHAR(40),
    DPTO    VARCHAR(60),
    CODCIU  VARCHAR(8),
    PAISCOD VARCHAR(3),
    PAISNOM VARCHAR(60),
    CODPT   VARCHAR(10))
AS
BEGIN
    FOR SELECT c.CIUD_NOM, d.DPTO_NOM, c.CIUD_COD, p.PAIS_COD, p.PAIS_NOM, c.CIUD_CODPT
          FROM TERCEROS t
          LEFT JOIN CIUDADES c ON c.CIUD_COD = t.CIUD_COD
          LEFT JOIN DEPARTAMENTOS d ON d.DPTO_COD = c.DPTO_COD
          LEFT JOIN PAISES p ON p.PAIS_COD = d.PAIS_COD
         WHERE t.TERC_NIT = :NIT
          INTO :CIU, :DPTO, :CODCIU, :PAISCOD, :PAISNOM, :CODPT
    DO
        SUSPEND;
END^

SET TERM ; ^

COMMIT;
