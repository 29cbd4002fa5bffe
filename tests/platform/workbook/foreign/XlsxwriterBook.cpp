/* Writes the corpus's sales sheet as libxlsxwriter writes a workbook: argv[1] is the file. */
#include <xlsxwriter.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    lxw_workbook* wb = workbook_new(argv[1]);
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sales");
    worksheet_write_string(ws, 0, 0, "Customer", NULL);
    worksheet_write_string(ws, 0, 1, "Amount", NULL);
    worksheet_write_string(ws, 1, 0, "Acme", NULL);
    worksheet_write_number(ws, 1, 1, 12.5, NULL);
    worksheet_write_string(ws, 2, 0, "Birch & Co", NULL);
    worksheet_write_number(ws, 2, 1, 3, NULL);
    worksheet_write_string(ws, 3, 0, "Cedar", NULL);
    worksheet_write_number(ws, 3, 1, -7.25, NULL);
    return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
}
