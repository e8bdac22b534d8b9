# The Print button's handler, kept apart from xav_app so that only programs
# that print link it. It prints through the printer interface; the program
# that picks the system's printer links the adapter (which loads libcups
# when it first prints).
add_library(xav_print_command STATIC ${CMAKE_CURRENT_LIST_DIR}/print_command.cpp)
xav_headers(xav_print_command HEADERS print_command.h)
target_link_libraries(xav_print_command PUBLIC xav_editor_view xav_printer_interface xav_ports
                      PRIVATE xav_app xav_text)
