// The order data module's statements of the customer, the addresses, the freight and the
// transporter of a document.

#include "order/nvdorder.h"

// Runs the data set's own current statement again with new key values, so the result is left in
// qr_Cliente for the caller; the address, freight policy and freight band reads below work the
// same way.
void TdmOrder::AbreCliente(const QString& FILPAR, const QString& CODPAR) {
    Reabre(qr_Cliente, qr_Cliente.SQL.Text(),
           {{QStringLiteral("FILPAR"), FILPAR}, {QStringLiteral("CODPAR"), CODPAR}});
}

void TdmOrder::AbreEnderecosCliente(const QString& FILCLI, const QString& CODCLI) {
    Reabre(Enderecos, Enderecos.SQL.Text(),
           {{QStringLiteral("FILCLI"), FILCLI}, {QStringLiteral("CODCLI"), CODCLI}});
}

bool TdmOrder::AbrePoliticaFrete(int CODTAB) {
    Reabre(qr_Dfre, qr_Dfre.SQL.Text(), {{QStringLiteral("CODTAB"), CODTAB}});
    return !qr_Dfre.IsEmpty();
}

// Achou separates a band whose freight is 0 from no band at all, since both return 0.
double TdmOrder::ValorFaixaFrete(int Regiao, int CODFRE, double Peso, bool& Achou) {
    Reabre(qr_FRP, qr_FRP.SQL.Text(),
           {{QStringLiteral("REGIAO"), Regiao},
            {QStringLiteral("CODFRE"), CODFRE},
            {QStringLiteral("PESO"), Peso}});
    Achou = !qr_FRP.IsEmpty();
    return Achou ? qr_FRP.FieldByName(QStringLiteral("VLRFRE"))->AsFloat() : 0;
}

// CODFRE and PESMAX are written only when the result is true; on false they keep the caller's
// values.
bool TdmOrder::LeVeiculo(const QString& CODVEI, QVariant& CODFRE, double& PESMAX) {
    bool ok = false;
    // Surrounding blanks are dropped, so " 12 " looks up 12, while empty or non-numeric text
    // returns false before any query runs.
    const int codigo = CODVEI.trimmed().toInt(&ok);
    if (!ok) return false;
    auto q = AbreConsulta(
        db_, {QStringLiteral("SELECT VEI.CODFRE, VEI.PESMAX FROM TD_VEI VEI WHERE VEI.CODTAB = :CODTAB")},
        {{QStringLiteral("CODTAB"), codigo}});
    if (q->IsEmpty()) return false;
    TField* f = q->FieldByName(QStringLiteral("CODFRE"));
    // A null policy goes out as an invalid QVariant, which keeps it distinct from a policy
    // numbered 0.
    CODFRE = f->IsNull() ? QVariant() : QVariant(f->AsInteger());
    PESMAX = q->FieldByName(QStringLiteral("PESMAX"))->AsFloat();
    return true;
}
