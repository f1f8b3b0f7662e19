// The functions of libxlsxwriter (grid exports to ".xlsx") that NVORDER calls, each forwarding to
// the library, loaded on the first of them: see platform/BibliotecaTardia.h. A function not listed
// here fails to link: add it beside the others, with the header's signature.

#include "platform/BibliotecaTardia.h"

#include <xlsxwriter.h>

// The one library object that the forwarders below share. Being a local static, it is made at the
// first call, and once even when several threads arrive together; it also depends on no order of
// initialisation between source files.
TBibliotecaTardia& EscritorPlanilhas() {
    static TBibliotecaTardia b(NV_SONAME_XLSXWRITER);
    return b;
}

extern "C" {

// The functions carry the library's own names and C linkage, so callers include xlsxwriter.h as
// usual and the linker finds these. With C linkage, a parameter list that differs from the
// header's is a compile error and not a second overload.
lxw_workbook* workbook_new(const char* filename) {
    return NV_FUNCAO_TARDIA(EscritorPlanilhas(), workbook_new)(filename);
}
lxw_worksheet* workbook_add_worksheet(lxw_workbook* workbook, const char* sheetname) {
    return NV_FUNCAO_TARDIA(EscritorPlanilhas(), workbook_add_worksheet)(workbook, sheetname);
}
lxw_format* workbook_add_format(lxw_workbook* workbook) {
    return NV_FUNCAO_TARDIA(EscritorPlanilhas(), workbook_add_format)(workbook);
}
// The library writes the file and frees the workbook here, with its worksheets and formats, so
// none of those pointers may be used after this call.
lxw_error workbook_close(lxw_workbook* workbook) {
    return NV_FUNCAO_TARDIA(EscritorPlanilhas(), workbook_close)(workbook);
}
// The format setters return nothing, so unlike the worksheet calls below they give the caller no
// error code to test.
void format_set_bg_color(lxw_format* format, lxw_color_t color) {
    NV_FUNCAO_TARDIA(EscritorPlanilhas(), format_set_bg_color)(format, color);
}
void format_set_bold(lxw_format* format) {
    NV_FUNCAO_TARDIA(EscritorPlanilhas(), format_set_bold)(format);
}
void format_set_font_color(lxw_format* format, lxw_color_t color) {
    NV_FUNCAO_TARDIA(EscritorPlanilhas(), format_set_font_color)(format, color);
}
void format_set_num_format(lxw_format* format, const char* num_format) {
    NV_FUNCAO_TARDIA(EscritorPlanilhas(), format_set_num_format)(format, num_format);
}
void format_set_pattern(lxw_format* format, uint8_t index) {
    NV_FUNCAO_TARDIA(EscritorPlanilhas(), format_set_pattern)(format, index);
}
// The text belongs to the library and the caller must not free it. Asking for it goes through the
// same library object as the other calls.
char* lxw_strerror(lxw_error error_num) {
    return NV_FUNCAO_TARDIA(EscritorPlanilhas(), lxw_strerror)(error_num);
}
lxw_error worksheet_set_column(lxw_worksheet* worksheet, lxw_col_t first_col, lxw_col_t last_col,
                               double width, lxw_format* format) {
    return NV_FUNCAO_TARDIA(EscritorPlanilhas(), worksheet_set_column)(worksheet, first_col, last_col, width,
                                                                       format);
}
// Rows and columns count from 0 here and in the other worksheet calls.
lxw_error worksheet_write_datetime(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col,
                                   lxw_datetime* datetime, lxw_format* format) {
    return NV_FUNCAO_TARDIA(EscritorPlanilhas(), worksheet_write_datetime)(worksheet, row, col, datetime,
                                                                           format);
}
lxw_error worksheet_write_number(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, double number,
                                 lxw_format* format) {
    return NV_FUNCAO_TARDIA(EscritorPlanilhas(), worksheet_write_number)(worksheet, row, col, number, format);
}
lxw_error worksheet_write_string(lxw_worksheet* worksheet, lxw_row_t row, lxw_col_t col, const char* string,
                                 lxw_format* format) {
    return NV_FUNCAO_TARDIA(EscritorPlanilhas(), worksheet_write_string)(worksheet, row, col, string, format);
}
} // extern "C"
