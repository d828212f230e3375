# The Debian package (cpack -G DEB in the build folder, or the target "package"): the program
# and its HKA helper in /opt/envio-fe, the service unit, the example settings as a conffile in
# /etc/envio-fe, and the maintainer scripts in packaging/ that create the service user. The
# provider simulator and the HKA simulator library are for tests and the demo: they have no
# install rule, so they never reach the package.
#
# /opt and not /usr: the program writes ERRORESREMESA.TXT and the HKA working folders beside its
# own executable, so its folder must be writable by the service user (postinst sets that up).

set(FE_PAQUETE_DIR ${PROJECT_SOURCE_DIR}/packaging)

# Destinations are relative to the package's root ("/", below), so that `cmake --install` with
# another prefix lays out the same tree there.
install(TARGETS envio-fe envio-fe-hka RUNTIME DESTINATION opt/envio-fe)
install(FILES ${PROJECT_SOURCE_DIR}/service/envio-fe@.service DESTINATION lib/systemd/system)
# The passwords live beside the settings (<company>.clave): the folder is root's alone.
install(DIRECTORY DESTINATION etc/envio-fe
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
install(FILES ${PROJECT_SOURCE_DIR}/service/envio-fe.conf.example DESTINATION etc/envio-fe)

# The changelog's first entry names the package's version: one version, checked here.
file(STRINGS ${FE_PAQUETE_DIR}/changelog fe_changelog_cabecera LIMIT_COUNT 1)
if(NOT fe_changelog_cabecera MATCHES "^envio-fe \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog: the first entry is not version ${PROJECT_VERSION}")
endif()
# Debian's documentation files: the changelog compressed as Debian wants it (-n: no name or time
# stamp, so the same changelog gives the same bytes).
set(fe_changelog_gz ${PROJECT_BINARY_DIR}/paquete/changelog.gz)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/paquete)
execute_process(COMMAND gzip -9nc ${FE_PAQUETE_DIR}/changelog OUTPUT_FILE ${fe_changelog_gz}
                COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FE_PAQUETE_DIR}/changelog)
install(FILES ${FE_PAQUETE_DIR}/copyright ${fe_changelog_gz} DESTINATION usr/share/doc/envio-fe)
install(FILES ${FE_PAQUETE_DIR}/lintian-overrides DESTINATION usr/share/lintian/overrides
        RENAME envio-fe)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME envio-fe)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "envio-fe developers <envio-fe@norvia.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "sends a company's electronic invoices from the ERP to its provider")
# The extended description; its first line is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "envio-fe sends the pending sales invoices of a company from the Norvia ERP's
Firebird databases to its electronic-invoicing provider (FACTURA1, DISPAPELES,
PLEMSI or HKA) and writes the CUFE that the provider returns back into each
invoice. It runs from a small window, unattended from the ERP's command line,
or as the systemd service envio-fe@<company>.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the two programs link, computed by dpkg-shlibdeps; useradd and groupadd for
# postinst (passwd is not essential).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS passwd)
# What the Firebird client and libcurl load or read at run time, which the link does not show: the
# embedded engine (a folder as server entry) and the system's trusted roots (CertificadosCA empty).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server-core, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${FE_PAQUETE_DIR}/conffiles ${FE_PAQUETE_DIR}/postinst ${FE_PAQUETE_DIR}/prerm
    ${FE_PAQUETE_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
