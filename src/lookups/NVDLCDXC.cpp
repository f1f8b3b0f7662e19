#include "lookups/NVDLCDXC.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "platform/SysUtils.h"

TdmAchaAcordoComercial* dmAchaAcordoComercial = nullptr;

TComandoSQL MontaConsultaAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& l) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT DXC.TIPACO, DXC.ACORDO,"));
    c.Add(QStringLiteral("DXC.FILPGT, DXC.CODPGT,"));
    c.Add(QStringLiteral("DTIPACO.DESDOM AS DESTIPACO,"));
    c.Add(QStringLiteral("PGT.APEPGT AS DESPGT, DXC.VLRVEN"));
    c.Add(QStringLiteral("FROM TT_DESXCLI DXC"));
    c.Add(QStringLiteral("LEFT JOIN TT_DOM DTIPACO ON DTIPACO.CODARQ = 'DSC'"));
    c.Add(QStringLiteral("AND DTIPACO.NOMCPO = 'TIPACO'"));
    c.Add(QStringLiteral("AND DTIPACO.CODCHR = DXC.TIPACO"));
    c.Add(QStringLiteral("LEFT JOIN TT_PLA PGT ON DXC.FILPGT = PGT.FILPGT"));
    c.Add(QStringLiteral("AND DXC.CODPGT = PGT.CODPGT"));
    c.Add(QStringLiteral("WHERE DXC.FILCLI = :FILCLI"));
    c.Add(QStringLiteral("AND DXC.CODCLI = :CODCLI"));
    c.Add(QStringLiteral("AND DXC.VLRVEN <= :VLRTOT"));
    c.Add(QStringLiteral("AND (   (DXC.TIPACO = 'V' AND ((ABS(DXC.ACORDO) < :VLRUNI AND DXC.ACORDO < 0) OR "
                         "(DXC.ACORDO > 0)) )"));
    c.Add(QStringLiteral("OR (DXC.TIPACO = 'F' AND DXC.ACORDO > 0 )"));
    c.Add(QStringLiteral("OR (DXC.TIPACO NOT IN ('V','F') AND DXC.ACORDO <> 0 ) )"));
    c.Add(QStringLiteral("AND ( DXC.DATVAL IS NULL OR TRUNC(DXC.DATVAL) >= TRUNC(Agora()) )"));
    c.Parametro(QStringLiteral("FILCLI"), FilCli);
    c.Parametro(QStringLiteral("CODCLI"), CodCli);
    c.Parametro(QStringLiteral("VLRTOT"), l.ValorTotal);
    c.Parametro(QStringLiteral("VLRUNI"), l.ValorUnitario);
    auto restricao = [&](const QString& valor, const QString& linha, const char* nome) {
        if (valor.trimmed().isEmpty()) return;
        c.Add(linha);
        c.Parametro(QLatin1String(nome), valor);
    };
    restricao(l.FilVen, QStringLiteral("AND ( DXC.FILVEN IS NULL OR DXC.FILVEN = :FILVEN )"), "FILVEN");
    const QString* classes[] = {&l.Class1, &l.Class2, &l.Class3, &l.Class4};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        if (classes[i]->trimmed().isEmpty()) continue;
        c.Add(QStringLiteral("AND ( DXC.CLASS%1 IS NULL OR DXC.CLASS%1 = :CLASS%1 )").arg(n));
        c.Parametro(QStringLiteral("CLASS") + n, classes[i]->trimmed().toInt());
    }
    if (!l.FilPgt.trimmed().isEmpty()) {
        c.Add(
            QStringLiteral("AND ( DXC.FILPGT IS NULL OR (DXC.FILPGT = :FILPGT AND DXC.CODPGT = :CODPGT) )"));
        c.Parametro(QStringLiteral("FILPGT"), l.FilPgt);
        c.Parametro(QStringLiteral("CODPGT"), l.CodPgt);
    }
    if (!l.FilMat.trimmed().isEmpty()) {
        c.Add(QStringLiteral("AND ( DXC.FILMAT IS NULL OR (DXC.FILMAT = :FILMAT AND DXC.CODMAT = :CODMAT"));
        c.Add(QStringLiteral("AND DXC.CODCOR = :CODCOR AND DXC.CODTAM = :CODTAM) )"));
        c.Parametro(QStringLiteral("FILMAT"), l.FilMat);
        c.Parametro(QStringLiteral("CODMAT"), l.CodMat);
        c.Parametro(QStringLiteral("CODCOR"), l.CodCor);
        c.Parametro(QStringLiteral("CODTAM"), l.CodTam);
    }
    return c;
}

TdmAchaAcordoComercial::TdmAchaAcordoComercial(TCustomConnection* Db) : db_(Db) {
    qrDXC.Name = QStringLiteral("qrDXC");
    if (!dmAchaAcordoComercial) dmAchaAcordoComercial = this;
}

TdmAchaAcordoComercial::~TdmAchaAcordoComercial() {
    if (dmAchaAcordoComercial == this) dmAchaAcordoComercial = nullptr;
}

void TdmAchaAcordoComercial::AbreConsulta(const QString& FilCli, const QString& CodCli,
                                          const TLinhaAcordo& l) {
    qrDXC.Close();
    qrDXC.SetConnection(db_ ? db_ : (dmGeral ? &dmGeral->Db : nullptr));
    MontaConsultaAcordo(FilCli, CodCli, l).AplicaEm(qrDXC);
    qrDXC.Open();
    FormataCampoNumerico(qrDXC.FieldByName(QStringLiteral("ACORDO")), 18, 4);
}

int TdmAchaAcordoComercial::ExisteAcordo(const QString& FilCli, const QString& CodCli,
                                         const TLinhaAcordo& l) {
    qrDXC.Close();
    return ExisteAcordoComercial(db_ ? db_ : (dmGeral ? &dmGeral->Db : nullptr), FilCli, CodCli, l) ? 1 : 0;
}

bool ExisteAcordoComercial(TCustomConnection* Db, const QString& FilCli, const QString& CodCli,
                           const TLinhaAcordo& Linha) {
    return TemLinhas(Db, MontaConsultaAcordo(FilCli, CodCli, Linha));
}

int TdmAchaAcordoComercial::EscolheAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& l,
                                          TAcordo& Acordo) {
    Acordo = TAcordo{};
    const QString aviso = QStringLiteral("Aviso");
    if (FilCli.trimmed().isEmpty() || CodCli.trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Cliente não Informado."), aviso, 1);
        return saSemDados;
    }
    if (l.ValorUnitario < 0) {
        Mensagem(QStringLiteral("Valor de Venda não Informado."), aviso, 1);
        return saSemDados;
    }
    int status = saNenhum;
    try {
        AbreConsulta(FilCli, CodCli, l);
        if (!qrDXC.IsEmpty()) {
            qrDXC.Last();
            const int linhas = qrDXC.RecordCount();
            qrDXC.First();
            if (linhas == 1)
                status = saAplicado;
            else
                status = (MostraDialogo && MostraDialogo()) ? saAplicado : saCancelado;
            if (status == saAplicado) {
                Acordo.TipAco = qrDXC.FieldByName(QStringLiteral("TIPACO"))->AsString();
                Acordo.Acordo = qrDXC.FieldByName(QStringLiteral("ACORDO"))->AsFloat();
                Acordo.FilPgtAcordo = qrDXC.FieldByName(QStringLiteral("FILPGT"))->AsString();
                Acordo.CodPgtAcordo = qrDXC.FieldByName(QStringLiteral("CODPGT"))->AsString();
                Acordo.VlrVen = qrDXC.FieldByName(QStringLiteral("VLRVEN"))->AsFloat();
            }
        }
    } catch (...) {
        qrDXC.Close();
        throw;
    }
    qrDXC.Close();
    return status;
}
