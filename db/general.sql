-- General database of the installation: one row per company. Company databases live in
-- datos/<COMP_COD>/norvia.fdb beside this one.

CREATE TABLE COMPANIA (
    COMP_COD        CHAR(3) NOT NULL,
    COM_NOMBRE      VARCHAR(80),
    COMP_NIT        VARCHAR(20),
    COMP_DIR        VARCHAR(140),
    COMP_TELS       VARCHAR(140),
    COMP_LOGO       BLOB,
    COMP_ENCABEZADO VARCHAR(140),
    CONSTRAINT PK_COMPANIA PRIMARY KEY (COMP_COD)
);

COMMIT;
