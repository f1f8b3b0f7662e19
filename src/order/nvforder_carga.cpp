// The order screen's document loading, new documents and their numbers.

#include "order/NVUNumeracaoPedido.h"
#include "order/nvforder.h"
#include "platform/Clock.h"
#include "shell/NVUSessao.h"

void TfrmOrder::PreencheNumPed() {
    if (dm.qr_Pedido.State() != TDataSetState::dsInsert) return;
    GravaLogPedido(QStringLiteral("PreencheNumPed"), QStringLiteral("1"));
    TNumeracaoPedido numeracao(dm.Conexao());
    const QString filial = Tela.Valor(QStringLiteral("EditFilial")).trimmed();
    const QString tipo = dm.qr_Pedido.FieldByName(QStringLiteral("TIPPED"))->AsString();
    const qint64 numero = numeracao.ProximoNumero(tipo, filial, &dm.qr_Pedido);
    // Without a number the document stays pending, so the next line entered tries again.
    NumeroPedidoPendente = numero <= 0;
    if (numero <= 0) return;
    const QString numped = FormataNumPed(QString::number(numero));
    Tela.DefineTexto(QStringLiteral("EditCodigo"), numped);
    dm.qr_Pedido.FieldByName(QStringLiteral("CODFIL"))->SetAsString(filial);
    dm.qr_Pedido.FieldByName(QStringLiteral("NUMPED"))->SetAsString(numped);
    dm.qr_Pedido.FieldByName(QStringLiteral("PED_EM"))->SetAsDateTime(numeracao.DataHoraServidor());
    CarregaDadosFiscaisPedido();
    GravaLogPedido(QStringLiteral("PreencheNumPed"), QStringLiteral("2"));
}

qint64 TfrmOrder::ProximoNSU(const QString& Filial) {
    GravaLogPedido(QStringLiteral("ProximoNSU") + Filial, QStringLiteral("1"));
    return TNumeracaoPedido(dm.Conexao()).ProximoNSU(Filial);
}

void TfrmOrder::IniciaDav() {
    GravaLogPedido(QStringLiteral("IniciaDav"), QStringLiteral("1"));
    TUniQuery& p = dm.qr_Pedido;
    auto campo = [&p](const char* Nome) { return p.FieldByName(QLatin1String(Nome)); };
    auto vazio = [&](const char* Nome) { return campo(Nome)->AsString().trimmed().isEmpty(); };
    if (dm.qr_Item.State() != TDataSetState::dsEdit && dm.qr_Item.State() != TDataSetState::dsInsert)
        dm.qr_Item.Insert();
    NumeroPedidoPendente = true;
    FInserindoSugestao = false;

    const TSessao& s = *Sessao;
    const QDateTime agora = Clock().Now();
    campo("DAV_GRAVAR")->SetAsString(QStringLiteral("T"));
    campo("CODFIL")->SetAsString(s.FilialAtual);
    campo("TIPPED")->SetAsString(Tela.Valor(QStringLiteral("cbTipOrc")));
    campo("ATU_EM")->SetAsDateTime(agora);
    if (Tela.Marcado(QStringLiteral("rbNaoEnviar")))
        campo("DOCNFP")->SetAsString(QStringLiteral("00000000000000"));
    else if (Tela.Marcado(QStringLiteral("rbEnviar")) && !Tela.Texto(QStringLiteral("DBDOCNFP")).isEmpty())
        campo("DOCNFP")->SetAsString(Tela.Texto(QStringLiteral("DBDOCNFP")));
    campo("DATVAL")->SetAsDateTime(QDateTime(agora.date().addDays(s.ValidadeOrcamento), QTime(0, 0)));

    const bool semCliente = vazio("FILCLI") && vazio("CODCLI");
    const bool consumidor = campo("FILCLI")->AsString() == s.FilialClienteConsumidor &&
                            campo("CODCLI")->AsString() == s.CodigoClienteConsumidor;
    if (semCliente || consumidor) {
        campo("FILCLI")->SetAsString(s.FilialClienteConsumidor);
        campo("CODCLI")->SetAsString(s.CodigoClienteConsumidor);
        for (const char* f : {"FILENT", "FILCOB", "FILFAT"})
            campo(f)->SetAsString(s.FilialClienteConsumidor);
        for (const char* n : {"NUMENT", "NUMCOB", "NUMFAT"})
            campo(n)->SetAsString(QStringLiteral("1"));
        VerificaVendaConsumidor();
    }
    if (!vazio("CODCLI"))
        for (const char* n : {"NUMCOB", "NUMENT", "NUMFAT"})
            if (vazio(n)) campo(n)->SetAsString(QStringLiteral("1"));
    if (campo("CODFIN")->IsNull()) campo("CODFIN")->SetAsInteger(0);

    if (campo("CODVEI")->IsNull() && dm.qr_CFG.Active()) {
        TField* veiculo = dm.qr_CFG.FieldByName(QStringLiteral("VEI_ORC"));
        if (!veiculo->IsNull()) {
            campo("CODVEI")->SetValue(veiculo->Value());
            campo("PESMAX")->SetValue(dm.qr_CFG.FieldByName(QStringLiteral("DVEI_PESMAX"))->Value());
        } else {
            campo("CODVEI")->Clear();
            campo("PESMAX")->Clear();
        }
        campo("CODFRE")->SetValue(dm.qr_CFG.FieldByName(QStringLiteral("DVEI_CODFRE"))->Value());
        AtualizaCampoFrete();
    }

    if (campo("TIPPED")->AsString() == QLatin1String("P") &&
        campo("APROVA")->AsString() != QLatin1String("A") && vazio("CHVAPR"))
        campo("CHVAPR")->SetAsString(QStringLiteral("0"));
    campo("FILUSU")->SetAsString(s.FilialUsuario);
    campo("FILVEN")->SetAsString(s.FilialUsuario);
    campo("CODUSU")->SetAsString(s.CodigoUsuario);
    campo("CODVEN")->SetAsString(s.CodigoUsuario);

    const bool reserva = s.SempreReserva && !(campo("TIPENT")->AsString().trimmed() == QLatin1String("6") &&
                                              s.SempreReservaExcetoApenasOrcamento);
    campo("ESTA_RESERVADO")->SetAsString(reserva ? QStringLiteral("T") : QStringLiteral("F"));
    campo("APROVA")->SetAsString(QStringLiteral("E"));
    campo("SEPARA")->SetAsString(QStringLiteral("F"));
    if (dm.qr_CFG.Active())
        campo("CFG_DESCPMORD")->SetValue(dm.qr_CFG.FieldByName(QStringLiteral("DESCPMORD"))->Value());
    Tela.DefineValor(QStringLiteral("CB_SERIE"), QString());
}
