-- Companies of the fixture installation. Only 001 has a company database.

INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE, COMP_NIT, COMP_DIR, COMP_TELS, COMP_ENCABEZADO)
VALUES ('001', 'Comercializadora Andina del Café S.A.S.', '900555123',
        'Calle 80 # 45-12, Bogotá D.C.', '601 555 0101 - 300 555 0101',
        'Régimen común - Grandes contribuyentes');

INSERT INTO COMPANIA (COMP_COD, COM_NOMBRE, COMP_NIT, COMP_DIR, COMP_TELS, COMP_ENCABEZADO)
VALUES ('002', 'Inversiones Muñoz y Peña Ltda.', '830444555',
        'Carrera 7 # 12-34, Medellín', '604 444 5555', NULL);

COMMIT;
