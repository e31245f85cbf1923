# Debian packages, built with "cpack -G DEB" in the build folder:
#   tessaryn                 the designer, the command line, the simulator,
#                            the system-printer helper and every shipped file
#   printer-driver-tessaryn  the CUPS backend, filters, PPD and file types,
#                            and the printer application with its service
# Library dependencies are read off the programs by dpkg-shlibdeps; the
# Qt plugins and fonts the designer loads at run time are named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessaryn)
set(CPACK_PACKAGE_VENDOR "Tessaryn developers")
set(CPACK_PACKAGE_CONTACT "Tessaryn developers <developers@tessaryn.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL designer driver)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tessaryn.org")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

set(CPACK_DEBIAN_DESIGNER_PACKAGE_NAME tessaryn)
set(CPACK_DEBIAN_DESIGNER_PACKAGE_SECTION graphics)
# The designer and its command line load the CUPS client library when a
# system printer is first used, so the dependency scan cannot see it.
set(CPACK_DEBIAN_DESIGNER_PACKAGE_DEPENDS "libcups2")
set(CPACK_DEBIAN_DESIGNER_PACKAGE_RECOMMENDS
    "printer-driver-tessaryn, fonts-wqy-zenhei | fonts-arphic-uming, fonts-liberation2, qt6-translations-l10n, libqt6sql6-odbc, libqt6svg6")
set(CPACK_COMPONENT_DESIGNER_DESCRIPTION "label designer for thermal label and heat-shrink tube printers
Tessaryn lays out labels from text, dates, serial numbers, fields bound to
a spreadsheet or database, barcodes (Code 128, Code 39, EAN-13/8, PDF417,
QR), pictures, boxes, shapes and tables, and prints them once per copy and
per data record on a serial label printer, including a printer that marks
heat-shrink tube for cable marking, or on any system printer.
.
This package holds the designer, its command line (tessaryn-cli), the
printer simulator used for trying labels without a printer, templates, a
sample label and the manual.")

set(CPACK_DEBIAN_DRIVER_PACKAGE_NAME printer-driver-tessaryn)
set(CPACK_DEBIAN_DRIVER_PACKAGE_SECTION text)
set(CPACK_DEBIAN_DRIVER_PACKAGE_DEPENDS "cups-filters")
set(CPACK_DEBIAN_DRIVER_PACKAGE_ENHANCES "cups")
set(CPACK_DEBIAN_DRIVER_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_LIST_DIR}/debian/printer-driver-tessaryn/postinst)
set(CPACK_DEBIAN_DRIVER_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_DRIVER_DESCRIPTION "CUPS driver for Tessaryn serial label and tube printers
The backend finds the serial label printers and heat-shrink tube printers
on USB serial adapters, asks them for their cassette and sends labels in
their own protocol. The filters turn documents, pictures and Tessaryn label
files into labels for them, and label files into PDF for any other queue.
tessaryn-printer-app serves the same printers as driverless IPP Everywhere
printers, for CUPS versions without printer drivers and any IPP client.")

set(CPACK_DEBIAN_DESIGNER_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_DRIVER_FILE_NAME DEB-DEFAULT)
include(CPack)
