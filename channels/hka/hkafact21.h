/*
 * hkafact21.h: the HKA provider component as envio-fe calls it.
 *
 * A provider builds a shared library (for example libhkafact21.so) that exports these two C
 * functions with exactly these names; envio-fe finds it through the registry value LibreriaHKA
 * and loads it with dlopen in a helper process of its own (envio-fe-hka), one process per call.
 *
 *   cc -shared -fPIC -o libhkafact21.so hkafact21.c
 *
 * Every text is zero-terminated, in the code page of the ERP's database (WIN1252), and stays valid
 * only during the call. The last argument is always 1. The return value is not used: envio-fe
 * learns the outcome from the result file the function writes into the current folder before it
 * returns. The current folder during a call is the per-user working folder (EnviarCustom) or its
 * "adjuntos" folder (EnviarArchivo). A call that crashes, exits the process or does not return in
 * time (registry value TiempoHKA, seconds) leaves the invoice pending.
 */
#ifndef HKAFACT21_H
#define HKAFACT21_H

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Sends one invoice. Writes the result file named by archivo_resultado (PREF NUM ".txt") into the
 * current folder, one line per answer, fields separated by "|": field 1 the code ("200" or "201"
 * accepted), field 2 PREF NUM, field 3 the CUFE, field 4 the authority's date and time, field 10
 * the base name of the graphic representation.
 */
int EnviarCustom(const char* url_servicio, const char* usuario, const char* clave,
                 const char* cliente,           /* CADCLIENTE */
                 const char* encabezado,        /* CADENCABEZA */
                 const char* anticipo_autoriz,  /* CADANTICIPO %% CADAUTORIZADO %% CADDESCUENTO */
                 const char* condicion_pago,    /* CADCONDPAGO */
                 const char* entrega,           /* CADENTREGA */
                 const char* impuestos,         /* CADIMPTOS */
                 const char* pago_orden,        /* CADPAGO %% CADORDEN */
                 const char* trm,               /* CADTRM */
                 const char* extra,             /* CADEXTRA */
                 const char* detalle,           /* every row's CADDETALLE, joined */
                 const char* adjuntos,          /* "0", "1" or "11": what will follow */
                 const char* separador,         /* "%%%%%" */
                 const char* archivo_resultado, /* PREF NUM ".txt", no folder */
                 int uno);

/*
 * Sends one attachment of an invoice already sent. Writes "hkafact21fresult.txt" into the current
 * folder; field 1 of its first line "200" means accepted.
 */
int EnviarArchivo(const char* url_servicio, const char* usuario, const char* clave,
                  const char* factura, /* PREF NUM */
                  const char* ultimo,  /* "1" for the last attachment of the invoice, else "0" */
                  const char* formato, /* "PDF" */
                  const char* nombre,  /* name the provider shows */
                  const char* tipo,    /* "1" graphic representation, "2" note file */
                  const char* correo,  /* the customer's e-mail */
                  const char* archivo, /* the file to send */
                  int uno);

/* The two functions as envio-fe looks them up. */
typedef int (*HkaEnviarCustom)(const char*, const char*, const char*, const char*, const char*,
                               const char*, const char*, const char*, const char*, const char*,
                               const char*, const char*, const char*, const char*, const char*,
                               const char*, int);
typedef int (*HkaEnviarArchivo)(const char*, const char*, const char*, const char*, const char*,
                                const char*, const char*, const char*, const char*, const char*,
                                int);

#ifdef __cplusplus
}
#endif

#endif /* HKAFACT21_H */
