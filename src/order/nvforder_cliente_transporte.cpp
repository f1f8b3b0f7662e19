// The order screen's transporter of the goods and the plate of its vehicle, on the tab
// "Outros dados": confirmed against the carriers and the registry of active vehicles.

#include "order/nvforder.h"

#include "order/NVUCamposPedido.h"

#include "foundation/NVUFNGERDocumentos.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "order/NVUPesquisasCliente.h"

namespace {

using namespace CamposPedido;

} // namespace

// The pair is copied into locals before the lookup, and what LocalizaTransportadoraPedido leaves
// in those copies is what goes to the record, the screen and the plate check, not the parameters
// as they came in.
void TfrmOrder::ConfirmaTra(const QString& Filial, const QString& Codigo) {
    GravaLogPedido(QStringLiteral("ConfirmaTra: ") + Filial + QStringLiteral("|") + Codigo,
                   QStringLiteral("1"));
    if (Tela.PaginaAtiva(QStringLiteral("Fichario")) != QLatin1String("FichaOutros")) return;
    TDataSet& cab = dm.qr_Pedido;
    // Forgotten first, so a plate accepted for the previous transporter does not count as
    // confirmed for the next one; ConfirmaPlacaTra below sets it again if the plate passes.
    FPlacaConfirmada.clear();
    QString filial = Filial, codigo = Codigo;
    Edita(cab);
    if (LocalizaTransportadoraPedido(Conexao(), filial, codigo)) {
        dm.qr_Transp.Close();
        dm.qr_Transp.ParamByName(QStringLiteral("FILCLI"))->SetAsString(filial);
        dm.qr_Transp.ParamByName(QStringLiteral("CODCLI"))->SetAsString(codigo);
        dm.qr_Transp.Open();
        Tela.DefineTexto(QStringLiteral("ed_NOMTRA"), Texto(dm.qr_Transp, QStringLiteral("NOMCLI")));
        // DBCODTRAExit compares the screen with this pair to skip a repeated lookup.
        FFilTraConfirmada = filial;
        FCodTraConfirmado = codigo;
        cab.FieldByName(QStringLiteral("FILTRA"))->SetAsString(filial);
        cab.FieldByName(QStringLiteral("CODTRA"))->SetAsString(codigo);
        Tela.DefineValor(QStringLiteral("DBFILTRA"), filial);
        Tela.DefineTexto(QStringLiteral("DBCODTRA"), codigo);
        // Must follow the writes to FILTRA and CODTRA: the plate check compares the vehicle's
        // owner with these two fields of the record, not with its parameters.
        ConfirmaPlacaTra(filial, codigo, Tela.Texto(QStringLiteral("DBPLACAT")));
    } else {
        // The confirmed pair keeps its old value here; it is the empty name that makes
        // DBCODTRAExit look up again, even when the same pair is typed back.
        Tela.DefineTexto(QStringLiteral("ed_NOMTRA"), QString());
        for (const char* c : {"FILTRA", "CODTRA", "PLACAT"})
            cab.FieldByName(QLatin1String(c))->SetAsString(QString());
    }
}

// Filial decides what happens to a vehicle of another transporter: when it is filled the plate is
// refused, when it is blank the vehicle's owner becomes the order's transporter. Codigo plays no
// part.
void TfrmOrder::ConfirmaPlacaTra(const QString& Filial, const QString& /*Codigo*/, const QString& Placa) {
    GravaLogPedido(QStringLiteral("ConfirmaPlacaTra"), QStringLiteral("1"));
    TDataSet& cab = dm.qr_Pedido;
    const QString placa = Placa.trimmed();
    if (placa.isEmpty()) {
        FPlacaConfirmada.clear();
        return;
    }
    Edita(cab);
    // Record and screen are written together, so a refused plate disappears from both.
    auto defineplaca = [&](const QString& p) {
        cab.FieldByName(QStringLiteral("PLACAT"))->SetAsString(p);
        Tela.DefineTexto(QStringLiteral("DBPLACAT"), p);
    };
    defineplaca(placa);
    if (!ValidaPlaca(placa)) {
        Mensagem(QStringLiteral("Formato de placa inválido"), QStringLiteral("Aviso"), 1);
        defineplaca(QString());
        return;
    }
    GravaLogPedido(QStringLiteral("ConfirmaPlacaTra"), QStringLiteral("2"));
    TUniQuery& q = dm.qr_ValidaPlaca;
    q.Close();
    q.ParamByName(QStringLiteral("PLACAS"))->SetAsString(placa);
    q.Open();
    if (q.IsEmpty()) {
        Mensagem(QStringLiteral("Placa não cadastrada ou desativada."), QStringLiteral("Erro"), 0);
        defineplaca(QString());
    } else if (Texto(q, QStringLiteral("SIGEST")).trimmed().isEmpty()) {
        Mensagem(
            QStringLiteral(" Véiculo não possui Estado cadastrado!\r\nFavor cadastrar o Estado do veículo no "
                           "Norvel Vantis, em \"Principal >> Parceiro >> Cadastro >>> Veículos\"."),
            QStringLiteral("Aviso"), 1);
        defineplaca(QString());
        return;
    } else {
        GravaLogPedido(QStringLiteral("ConfirmaPlacaTra"), QStringLiteral("3"));
        // Copied out of the query because the DBCODTRAExit call below can come back into this
        // method, which closes and reopens the same dm.qr_ValidaPlaca.
        const QString filcli = Texto(q, QStringLiteral("FILCLI")),
                      codcli = Texto(q, QStringLiteral("CODCLI"));
        if (filcli == Texto(cab, QStringLiteral("FILTRA")) &&
            codcli == Texto(cab, QStringLiteral("CODTRA"))) {
            // the transporter's own vehicle
        } else if (!Filial.trimmed().isEmpty()) {
            Mensagem(QStringLiteral(
                         "A placa não pertence a Transportadora deste orçamento e sim a Transportadora ") +
                         Texto(q, QStringLiteral("NOME")),
                     QStringLiteral("Aviso"), 1);
            defineplaca(QString());
        } else {
            // the plate names the transporter
            cab.FieldByName(QStringLiteral("FILTRA"))->SetAsString(filcli);
            cab.FieldByName(QStringLiteral("CODTRA"))->SetAsString(codcli);
            Tela.DefineValor(QStringLiteral("DBFILTRA"), filcli);
            Tela.DefineTexto(QStringLiteral("DBCODTRA"), codcli);
            // Kept aside because DBCODTRAExit can run ConfirmaTra, which clears FPlacaConfirmada.
            // That run checks the plate a second time, now with the owner already in FILTRA and
            // CODTRA, so it takes the branch of the transporter's own vehicle and goes no deeper.
            const QString confirmada = Texto(cab, QStringLiteral("PLACAT"));
            DBCODTRAExit(QStringLiteral("DBCODTRA"));
            FPlacaConfirmada = confirmada;
            return;
        }
    }
    // Read back from the record, so it holds the plate when it was accepted and an empty text when
    // it was refused just above.
    FPlacaConfirmada = Texto(cab, QStringLiteral("PLACAT"));
}

void TfrmOrder::DBCODTRACustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODTRACustomDlg"), QStringLiteral("1"));
    ConfirmaTra(QString(), QString());
}

void TfrmOrder::DBCODTRAExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODTRAExit"), QStringLiteral("1"));
    const QString filial = Tela.Valor(QStringLiteral("DBFILTRA"));
    const QString codigo = Tela.Texto(QStringLiteral("DBCODTRA"));
    // The name on the screen is part of the test: ConfirmaTra empties it when nothing is found.
    // The code is compared as it stands on the screen, where ConfirmaTra wrote the confirmed form,
    // so leaving the field untouched costs no lookup.
    if (filial == FFilTraConfirmada && codigo == FCodTraConfirmado &&
        !Tela.Texto(QStringLiteral("ed_NOMTRA")).isEmpty())
        return;
    ConfirmaTra(filial, PreencheEsquerda(codigo.trimmed(), QLatin1Char(' '), 6));
}

void TfrmOrder::DBFILTRAExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBFILTRAExit"), QStringLiteral("1"));
    if (!Tela.Texto(QStringLiteral("DBCODTRA")).isEmpty()) DBCODTRAExit(QStringLiteral("DBCODTRA"));
}

void TfrmOrder::DBPLACATExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBPLACATExit"), QStringLiteral("1"));
    const QString placa = Tela.Texto(QStringLiteral("DBPLACAT"));
    // An unchanged plate is not queried again, nor its messages repeated.
    if (placa != FPlacaConfirmada)
        ConfirmaPlacaTra(Tela.Valor(QStringLiteral("DBFILTRA")), Tela.Texto(QStringLiteral("DBCODTRA")),
                         placa);
}

void TfrmOrder::DBPLACATCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBPLACATCustomDlg"), QStringLiteral("1"));
    QString placa;
    if (!PesquisasCliente().LocalizaVeiculo ||
        !PesquisasCliente().LocalizaVeiculo(Tela.Valor(QStringLiteral("DBFILTRA")),
                                            Tela.Texto(QStringLiteral("DBCODTRA")), placa))
        return;
    Tela.DefineTexto(QStringLiteral("DBPLACAT"), placa);
    // The blank branch lets a vehicle of another transporter bring its owner into the order
    // instead of being refused.
    ConfirmaPlacaTra(QString(), QString(), placa);
}
