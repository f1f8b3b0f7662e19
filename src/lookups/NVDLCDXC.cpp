#include "lookups/NVDLCDXC.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "platform/SysUtils.h"

#include <QHash>

TdmAchaAcordoComercial* dmAchaAcordoComercial = nullptr;

namespace {
// The statement's lines for the restrictions a line has (one bit each: branch, the four classes,
// plan, product), made once: a save asks it for every line.
const QStringList& LinhasConsultaAcordo(unsigned Restricoes) {
    thread_local QHash<unsigned, QStringList> feitas;
    auto it = feitas.constFind(Restricoes);
    if (it != feitas.constEnd()) return *it;
    QStringList c;
    c << QStringLiteral("SELECT DXC.TIPACO, DXC.ACORDO,") << QStringLiteral("DXC.FILPGT, DXC.CODPGT,")
      << QStringLiteral("DTIPACO.DESDOM AS DESTIPACO,") << QStringLiteral("PGT.APEPGT AS DESPGT, DXC.VLRVEN")
      << QStringLiteral("FROM TT_DESXCLI DXC")
      << QStringLiteral("LEFT JOIN TT_DOM DTIPACO ON DTIPACO.CODARQ = 'DSC'")
      << QStringLiteral("AND DTIPACO.NOMCPO = 'TIPACO'") << QStringLiteral("AND DTIPACO.CODCHR = DXC.TIPACO")
      << QStringLiteral("LEFT JOIN TT_PLA PGT ON DXC.FILPGT = PGT.FILPGT")
      << QStringLiteral("AND DXC.CODPGT = PGT.CODPGT") << QStringLiteral("WHERE DXC.FILCLI = :FILCLI")
      << QStringLiteral("AND DXC.CODCLI = :CODCLI") << QStringLiteral("AND DXC.VLRVEN <= :VLRTOT")
      << QStringLiteral("AND (   (DXC.TIPACO = 'V' AND ((ABS(DXC.ACORDO) < :VLRUNI AND DXC.ACORDO < 0) OR "
                        "(DXC.ACORDO > 0)) )")
      << QStringLiteral("OR (DXC.TIPACO = 'F' AND DXC.ACORDO > 0 )")
      << QStringLiteral("OR (DXC.TIPACO NOT IN ('V','F') AND DXC.ACORDO <> 0 ) )")
      << QStringLiteral("AND ( DXC.DATVAL IS NULL OR TRUNC(DXC.DATVAL) >= TRUNC(Agora()) )");
    if (Restricoes & 1) c << QStringLiteral("AND ( DXC.FILVEN IS NULL OR DXC.FILVEN = :FILVEN )");
    for (int i = 0; i < 4; ++i)
        if (Restricoes & (2u << i))
            c << QStringLiteral("AND ( DXC.CLASS%1 IS NULL OR DXC.CLASS%1 = :CLASS%1 )").arg(i + 1);
    if (Restricoes & 32)
        c << QStringLiteral("AND ( DXC.FILPGT IS NULL OR (DXC.FILPGT = :FILPGT AND DXC.CODPGT = :CODPGT) )");
    if (Restricoes & 64)
        c << QStringLiteral("AND ( DXC.FILMAT IS NULL OR (DXC.FILMAT = :FILMAT AND DXC.CODMAT = :CODMAT")
          << QStringLiteral("AND DXC.CODCOR = :CODCOR AND DXC.CODTAM = :CODTAM) )");
    return *feitas.insert(Restricoes, c);
}
} // namespace

TComandoSQL MontaConsultaAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& l) {
    TComandoSQL c;
    c.Parametro(QStringLiteral("FILCLI"), FilCli);
    c.Parametro(QStringLiteral("CODCLI"), CodCli);
    c.Parametro(QStringLiteral("VLRTOT"), l.ValorTotal);
    c.Parametro(QStringLiteral("VLRUNI"), l.ValorUnitario);
    unsigned restricoes = 0;
    if (!l.FilVen.trimmed().isEmpty()) {
        restricoes |= 1;
        c.Parametro(QStringLiteral("FILVEN"), l.FilVen);
    }
    const QString* classes[] = {&l.Class1, &l.Class2, &l.Class3, &l.Class4};
    for (int i = 0; i < 4; ++i) {
        if (classes[i]->trimmed().isEmpty()) continue;
        restricoes |= 2u << i;
        c.Parametro(QStringLiteral("CLASS") + QString::number(i + 1), classes[i]->trimmed().toInt());
    }
    if (!l.FilPgt.trimmed().isEmpty()) {
        restricoes |= 32;
        c.Parametro(QStringLiteral("FILPGT"), l.FilPgt);
        c.Parametro(QStringLiteral("CODPGT"), l.CodPgt);
    }
    if (!l.FilMat.trimmed().isEmpty()) {
        restricoes |= 64;
        c.Parametro(QStringLiteral("FILMAT"), l.FilMat);
        c.Parametro(QStringLiteral("CODMAT"), l.CodMat);
        c.Parametro(QStringLiteral("CODCOR"), l.CodCor);
        c.Parametro(QStringLiteral("CODTAM"), l.CodTam);
    }
    c.Linhas = LinhasConsultaAcordo(restricoes);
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
    qrDXC.SetConnection(Conexao());
    MontaConsultaAcordo(FilCli, CodCli, l).AplicaEm(qrDXC);
    qrDXC.Open();
    FormataCampoNumerico(qrDXC.FieldByName(QStringLiteral("ACORDO")), 18, 4);
}

int TdmAchaAcordoComercial::ExisteAcordo(const QString& FilCli, const QString& CodCli,
                                         const TLinhaAcordo& l) {
    qrDXC.Close();
    return ExisteAcordoComercial(Conexao(), FilCli, CodCli, l) ? 1 : 0;
}

TCustomConnection* TdmAchaAcordoComercial::Conexao() const {
    return db_ ? db_ : (dmGeral ? &dmGeral->Db : nullptr);
}

bool ExisteAcordoComercial(TCustomConnection* Db, const QString& FilCli, const QString& CodCli,
                           const TLinhaAcordo& Linha) {
    if (!Db) throw EDatabaseError(QStringLiteral("Conexão não definida"));
    // the statement and values a query of it would send: an answer read ahead is taken
    const TComandoSQL c = MontaConsultaAcordo(FilCli, CodCli, Linha);
    return Db->ExecuteNamed(c.Texto(), c.Parametros)->Rows() > 0;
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
