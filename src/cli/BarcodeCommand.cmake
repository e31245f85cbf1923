# tessaryn-cli barcode: one symbol as a PNG. Included from src/cli/CMakeLists.txt
# (and by the barcode tests when the cli folder is left out of a build).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/CliCore.cmake)
add_library(tessaryn_cli_barcode STATIC ${CMAKE_CURRENT_LIST_DIR}/BarcodeCommand.cpp)
target_include_directories(tessaryn_cli_barcode PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(tessaryn_cli_barcode PUBLIC tessaryn_cli_core tessaryn_barcode Qt6::Core Qt6::Gui)
