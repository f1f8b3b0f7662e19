/*
 * Prepares the renegotiation report entirely in the constructor. It loads the layout, copies the
 * heading data into a one-row table and the ticked sales into a second one, then registers both
 * beside three queries of the data module. The two tables belong to the form and keep the values
 * of the moment it was built, while the three queries are used in place. The data module must
 * therefore outlive the form's printing.
 */
#include "credit/NVRRENEG.h"

#include "credit/nvdreneg.h"
#include "platform/Connection.h"
#include "shell/NVUSessao.h"

#include <QFile>

TfrmReportRenegocia::TfrmReportRenegocia(Tdmrenegocia* Dm, const TPlanoRenegociacao& Plano,
                                         const QString& Cliente)
    : TReportForm(QStringLiteral("frmReportRenegocia")) {
    rpRenegocia = AddReport(QStringLiteral("rpRenegocia"));
    dsRenegocia = AddDesigner(QStringLiteral("dsRenegocia"), rpRenegocia);
    QFile f(QStringLiteral(":/relatorios/Renegocia/Padrao.RTM"));
    if (!f.open(QIODevice::ReadOnly))
        throw EReportError(QStringLiteral("Modelo do relatório não encontrado."));
    rpRenegocia->Template.LoadFromText(QString::fromUtf8(f.readAll()), QStringLiteral("Padrao.RTM"));
    rpRenegocia->Template.FileName = QStringLiteral("Padrao.RTM");
    rpRenegocia->TextFileName = QStringLiteral("Renegociacao");

    // one row: the company, the branch, the customer, the plan and its conditions
    const QString filial = Sessao ? Sessao->FilialAtual : QString();
    // Without a session the branch code is empty, and the heading is still built from whatever
    // this lookup returns.
    auto empresa = AbreConsulta(Dm->Conexao(),
                                {"SELECT FIL.NOMFIL, FIL.RAZSOC FROM TD_FIL FIL WHERE FIL.CODFIL = :CODFIL"},
                                {{"CODFIL", filial}});
    // The fields are declared before the table is opened, and the names must match those the
    // layout reads.
    for (const char* c : {"EMPRESA", "FILIAL", "CLIENTE", "DESPGT", "USUARIO"})
        cabecalho_.AddField(QLatin1String(c), TFieldType::ftString, 120);
    for (const char* c : {"VLRENT", "VLRPAR", "VLRDES"})
        cabecalho_.AddField(QLatin1String(c), TFieldType::ftFloat);
    cabecalho_.AddField(QStringLiteral("QTDPAR"), TFieldType::ftInteger);
    cabecalho_.Open();
    cabecalho_.Append();
    const auto poe = [this](const char* c, const QVariant& v) {
        cabecalho_.FieldByName(QLatin1String(c))->SetValue(v);
    };
    poe("EMPRESA",
        empresa->IsEmpty() ? QString() : empresa->FieldByName(QStringLiteral("RAZSOC"))->AsString());
    // A branch that is not found prints its code in place of its name, while the company above
    // stays blank.
    poe("FILIAL", empresa->IsEmpty() ? filial : empresa->FieldByName(QStringLiteral("NOMFIL"))->AsString());
    poe("CLIENTE", Cliente);
    poe("DESPGT", Plano.DESPGT);
    poe("USUARIO", Sessao ? Sessao->ApelidoUsuario : QString());
    poe("VLRENT", Dm->EntradaGravada(Plano)); // as its title is written
    poe("VLRPAR", Plano.VLRPAR);
    poe("VLRDES", Plano.VLRDES);
    poe("QTDPAR", Plano.QTDPAR);
    cabecalho_.Post();

    // the sales chosen
    for (const char* c : {"DOCUME", "CODFIL", "FLGEST"})
        vendas_.AddField(QLatin1String(c), TFieldType::ftString, 40);
    vendas_.AddField(QStringLiteral("DATHOR"), TFieldType::ftDateTime);
    vendas_.Open();
    TQuery& v = Dm->qrVendas;
    // The loop walks the same query the module uses, so its row is remembered and its controls are
    // detached. Otherwise whatever displays the query would follow every step and end on another
    // row.
    const int linha = v.RecNo();
    v.DisableControls();
    for (v.First(); !v.Eof(); v.Next()) {
        // Rows without the renegotiation tick are passed over, so with no tick the table is
        // registered empty.
        if (!v.FieldByName(QStringLiteral("RENEG"))->AsBoolean()) continue;
        vendas_.Append();
        for (const char* c : {"DOCUME", "CODFIL", "DATHOR"})
            vendas_.FieldByName(QLatin1String(c))->SetValue(v.FieldByName(QLatin1String(c))->Value());
        vendas_.FieldByName(QStringLiteral("FLGEST"))->SetAsString(QStringLiteral("A")); // one heading
        vendas_.Post();
    }
    // The row number is restored before the controls are attached again; on an empty query there
    // is no row to return to.
    if (linha > 0) v.SetRecNo(linha);
    v.EnableControls();

    rpRenegocia->RegisterDataSet(QStringLiteral("Renegociacao"), &cabecalho_);
    rpRenegocia->RegisterDataSet(QStringLiteral("Vendas"), &vendas_);
    rpRenegocia->RegisterDataSet(QStringLiteral("Renegociadas"), &Dm->qrRenegocia);
    rpRenegocia->RegisterDataSet(QStringLiteral("Itens"), &Dm->qrItens);
    rpRenegocia->RegisterDataSet(QStringLiteral("Apos"), &Dm->qrApos);
}
