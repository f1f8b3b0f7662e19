/*
 * Prints the movement history from a JSON template that names its data sets and calculated texts,
 * and a constructor that registers an object or a function under each of those names. The names
 * are the only link between the two, so a change on one side has to be made on the other. The
 * lines come from "Estoque" and the item in the heading from "Grade", both data sets of the
 * inquiry's data module. No search is run here: the report prints what the inquiry holds at that
 * moment.
 */
#include "lookups/Nvihimov.h"

namespace {
// Makes a heading label from the name the product's grade gives to its division or subdivision,
// cut to 10 characters: "Cor" gives "Cor:", "Comprimento" gives "Compriment:". With no grade item
// only the colon is printed.
QString Rotulo(TDataSet& Grade, const char* Campo) {
    if (!Grade.Active() || Grade.IsEmpty()) return QStringLiteral(":");
    return Grade.FieldByName(QLatin1String(Campo))->AsString().left(10) + QLatin1Char(':');
}
} // namespace

// Positions count from the margin: A4 is 210 mm wide, less 10 on each side leaves 190, and the
// last column ends there (168 + 22). A wider or an extra column must take its room from the
// others, and the titles in the page header must move with the detail fields, as they share their
// x values. A field without "dataSet" is read from the report's own, "Estoque".
QString TrelHisMov::Modelo() {
    // The raw string ends at the first closing parenthesis followed by a double quote, so no text
    // inside may end in a parenthesis right before its quote.
    return QStringLiteral(R"({
  "report": "Impressão Histórico de Movimentação de Produtos",
  "page": { "size": "A4", "orientation": "portrait", "margins": 10 },
  "font": { "family": "DejaVu Sans", "size": 8 },
  "dataSet": "Estoque",
  "pageHeader": { "height": 40, "elements": [
    { "type": "calc", "calc": "Empresa", "width": 130, "font": { "size": 11, "bold": true } },
    { "type": "system", "text": "{date} {time}", "x": 130, "width": 60, "align": "right" },
    { "type": "calc", "calc": "Periodo", "y": 6, "width": 190, "font": { "size": 10, "bold": true } },
    { "type": "text", "text": "Filial: ", "y": 12, "width": 12 },
    { "type": "calc", "calc": "Filial", "x": 12, "y": 12, "width": 20 },
    { "type": "text", "text": "Referência:", "x": 35, "y": 12, "width": 20 },
    { "type": "field", "dataSet": "Grade", "field": "REFPRO", "x": 55, "y": 12, "width": 60 },
    { "type": "text", "text": "Unidade:", "x": 130, "y": 12, "width": 15 },
    { "type": "field", "dataSet": "Grade", "field": "UNIMED", "x": 145, "y": 12, "width": 45 },
    { "type": "text", "text": "Descrição:", "y": 17, "width": 22 },
    { "type": "field", "dataSet": "Grade", "field": "DESMAT", "x": 22, "y": 17, "width": 168 },
    { "type": "text", "text": "Especificação:", "y": 22, "width": 22 },
    { "type": "field", "dataSet": "Grade", "field": "ESPMAT", "x": 22, "y": 22, "width": 168 },
    { "type": "calc", "calc": "Divisao", "y": 27, "width": 22 },
    { "type": "field", "dataSet": "Grade", "field": "ITEDIV", "x": 22, "y": 27, "width": 60 },
    { "type": "calc", "calc": "Subdivisao", "x": 90, "y": 27, "width": 22 },
    { "type": "field", "dataSet": "Grade", "field": "ITESUB", "x": 112, "y": 27, "width": 78 },
    { "type": "line", "y": 32.5, "width": 190 },
    { "type": "text", "text": "Data", "y": 33.5, "width": 18, "font": { "bold": true } },
    { "type": "text", "text": "Docto", "x": 19, "y": 33.5, "width": 30, "font": { "bold": true } },
    { "type": "text", "text": "Natureza", "x": 50, "y": 33.5, "width": 50, "font": { "bold": true } },
    { "type": "text", "text": "Qtde", "x": 101, "y": 33.5, "width": 20, "align": "right", "font": { "bold": true } },
    { "type": "text", "text": "Saldo Ant.", "x": 122, "y": 33.5, "width": 22, "align": "right", "font": { "bold": true } },
    { "type": "text", "text": "Saldo Atual", "x": 145, "y": 33.5, "width": 22, "align": "right", "font": { "bold": true } },
    { "type": "text", "text": "Valor", "x": 168, "y": 33.5, "width": 22, "align": "right", "font": { "bold": true } },
    { "type": "line", "y": 38.5, "width": 190 } ] },
  "detail": { "height": 5, "elements": [
    { "type": "field", "field": "DATMOV", "mask": "dd/mm/yyyy", "width": 18 },
    { "type": "field", "field": "DOCUME", "x": 19, "width": 30 },
    { "type": "field", "field": "NATURE", "x": 50, "width": 50 },
    { "type": "field", "field": "QTDMOV", "x": 101, "width": 20, "align": "right" },
    { "type": "field", "field": "SALANT", "x": 122, "width": 22, "align": "right" },
    { "type": "field", "field": "SALATU", "x": 145, "width": 22, "align": "right" },
    { "type": "field", "field": "VLRMOV", "x": 168, "width": 22, "align": "right" } ] },
  "pageFooter": { "height": 7, "elements": [
    { "type": "line", "width": 190 },
    { "type": "text", "text": "Pág.:", "y": 1.5, "width": 9 },
    { "type": "system", "text": "{page}", "x": 9, "y": 1.5, "width": 15 },
    { "type": "text", "text": "Criado por: ", "x": 100, "y": 1.5, "width": 18 },
    { "type": "text", "text": "Norvel   - ", "x": 118, "y": 1.5, "width": 16 },
    { "type": "calc", "calc": "Versao", "x": 134, "y": 1.5, "width": 56 } ] }
})");
}

// Keeps a reference to Historico, and the functions registered below read through it while
// printing, so the inquiry must outlive this form.
TrelHisMov::TrelHisMov(THistoricoMovimento& Historico)
    : TReportForm(QStringLiteral("relHisMov")), historico_(Historico) {
    QuickRep1 = AddReport(QStringLiteral("QuickRep1"));
    QuickRep1->Template.LoadFromText(Modelo());
    TDmHisMov& dm = historico_.Dm();
    // Registered by address: these are the live data sets of the data module, not copies of their
    // rows.
    QuickRep1->RegisterDataSet(QStringLiteral("Estoque"), &dm.qrDin_Estoque);
    QuickRep1->RegisterDataSet(QStringLiteral("Grade"), &dm.LocalizaGrade);
    // the company is read again before each print
    QuickRep1->BeforePrint = [this](TReport*) { empresa_ = historico_.Empresa(); };
    // Gives the text stored by BeforePrint. The heading comes again on each page, and this way the
    // company is read once per print.
    QuickRep1->RegisterCalc(QStringLiteral("Empresa"), [this](const TReportCalcArgs&) { return empresa_; });
    // Period and branch are asked of the inquiry when the heading is printed, not when the form is
    // created, so a form kept open follows a later search.
    QuickRep1->RegisterCalc(QStringLiteral("Periodo"),
                            [this](const TReportCalcArgs&) { return historico_.TituloPeriodo(); });
    QuickRep1->RegisterCalc(QStringLiteral("Filial"),
                            [this](const TReportCalcArgs&) { return historico_.Entradas().Filial; });
    // Only the label is calculated. The value beside it is the template's ITEDIV field, and ITESUB
    // for the subdivision below.
    QuickRep1->RegisterCalc(QStringLiteral("Divisao"), [this](const TReportCalcArgs&) {
        return Rotulo(historico_.Dm().LocalizaGrade, "NOMDIV");
    });
    QuickRep1->RegisterCalc(QStringLiteral("Subdivisao"), [this](const TReportCalcArgs&) {
        return Rotulo(historico_.Dm().LocalizaGrade, "NOMSUB");
    });
    QuickRep1->RegisterCalc(QStringLiteral("Versao"),
                            [](const TReportCalcArgs&) { return THistoricoMovimento::Versao(); });
}
