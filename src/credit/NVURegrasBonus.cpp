/*
 * Computes and checks the redemption of partner bonus: which rows are valid, how they are
 * consumed, what they are worth in money, and the sums of the DAV that a product redemption
 * produces. The functions keep no state between calls, but TotalBonusListado and BaixaBonus move
 * the cursor of the data set they are given. Validity is written twice, as SQL in
 * CondicaoValidadeBonus and on plain values in BonusValido, so a change to one has to be made in
 * the other. The Verifica functions collect messages for the user, and empty texts mean that
 * nothing was found.
 */
#include "credit/NVURegrasBonus.h"

#include "foundation/NVUFuncoes.h"
#include "platform/DB.h"
#include "platform/SysUtils.h"

#include <cmath>

// Both lines start with AND, so they can only follow an existing condition. A null DATA_BONUS
// becomes 01/01/1900 because a comparison with null would drop the rows instead of letting them
// pass.
QStringList CondicaoValidadeBonus() {
    // day granularity on both sides (TRUNC drops the time of day on either server)
    return {QStringLiteral(
                "AND ( ADD_DAY(TRUNC(BON.DATOPE), (SELECT COALESCE(CFG.DIAS_BONUS, 0) FROM TT_CFG CFG)) "
                ">= TRUNC(Agora()) )"),
            QStringLiteral("AND ( TRUNC(BON.DATOPE) >= (SELECT COALESCE(TRUNC(CFG.DATA_BONUS), "
                           "TO_DATE('01/01/1900', 'DD/MM/YYYY')) FROM TT_CFG CFG) )")};
}

// The last day counts: with DiasBonus 30, a grant of 1 March is valid through 31 March. Without
// DiasBonus the grant day itself is the last valid one.
bool BonusValido(const QDate& DatOpe, std::optional<int> DiasBonus, const QDate& DataBonus,
                 const QDate& Hoje) {
    if (!DatOpe.isValid()) return false;
    if (DatOpe.addDays(DiasBonus.value_or(0)) < Hoje) return false;
    return !DataBonus.isValid() || DatOpe >= DataBonus;
}

Currency ValorCampo(const TDataSet& ds, const char* Campo) {
    const TField* f = ds.FieldByName(QLatin1String(Campo));
    return f->IsNull() ? Currency() : Currency::FromDouble(f->AsFloat());
}

// Walks the whole data set and leaves the cursor on the first row, so a caller loses its position.
Currency TotalBonusListado(TDataSet& Bonus) {
    Currency total;
    for (Bonus.First(); !Bonus.Eof(); Bonus.Next())
        total += ValorCampo(Bonus, "VLRLAN");
    Bonus.First();
    return total;
}

// Quantidade is a copy that counts down to 0 as rows are taken. With rows of 30 and 50 and a
// Quantidade of 60, the first row goes whole, the second is cut to 30 and a new row receives the
// other 20.
bool BaixaBonus(TDataSet& Bonus, const QString& SeqCCC, const QString& FilCCC, Currency Quantidade,
                const QDateTime& Agora, const std::function<void()>& NovoLancamento) {
    // The sum is checked before the first Edit, so a refusal leaves no row half consumed.
    if (TotalBonusListado(Bonus) < Quantidade) return false;
    // The credit key is written only when both parts are filled; half a key would point to no
    // credit.
    const bool credito = !FilCCC.trimmed().isEmpty() && !SeqCCC.trimmed().isEmpty();
    Currency resto;
    QVariant datope, histor, filven, seqven;
    Bonus.First();
    while (!Bonus.Eof() && Quantidade > Currency()) {
        Bonus.Edit();
        Bonus.FieldByName(QStringLiteral("DUMMY"))->SetAsString(QStringLiteral("B"));
        Bonus.FieldByName(QStringLiteral("DATRES"))->SetAsDateTime(Agora);
        if (credito) {
            Bonus.FieldByName(QStringLiteral("FILCCC"))->SetAsString(FilCCC);
            Bonus.FieldByName(QStringLiteral("SEQCCC"))->SetAsString(SeqCCC);
        }
        const Currency linha = ValorCampo(Bonus, "VLRLAN");
        // Only the row that holds more than is still needed is split. Its fields are copied here
        // because NovoLancamento later moves the data set to another record. An exact match takes
        // the other branch and leaves no rest.
        if (Quantidade < linha) {
            datope = Bonus.FieldValues(QStringLiteral("DATOPE"));
            histor = Bonus.FieldValues(QStringLiteral("HISTOR"));
            filven = Bonus.FieldValues(QStringLiteral("FILVEN"));
            seqven = Bonus.FieldValues(QStringLiteral("SEQVEN"));
            Bonus.FieldByName(QStringLiteral("VLRLAN"))->SetAsFloat(Quantidade.ToDouble());
            resto = linha - Quantidade;
            Quantidade = Currency();
        } else {
            Quantidade -= linha;
        }
        Bonus.Post();
        Bonus.Next();
    }
    // NovoLancamento has to leave the data set on the new record, ready for editing, since the
    // fields are set and posted right after it. The rest keeps the original DATOPE, so splitting a
    // row does not extend its validity.
    if (resto > Currency()) {
        NovoLancamento();
        Bonus.FieldByName(QStringLiteral("DATOPE"))->SetValue(datope);
        Bonus.FieldByName(QStringLiteral("VLRLAN"))->SetAsFloat(resto.ToDouble());
        Bonus.FieldByName(QStringLiteral("HISTOR"))->SetValue(histor);
        Bonus.FieldByName(QStringLiteral("FILVEN"))->SetValue(filven);
        Bonus.FieldByName(QStringLiteral("SEQVEN"))->SetValue(seqven);
        Bonus.Post();
    }
    return true;
}

// A quantity of 3 at 0.125 gives 30000 x 1250 = 37500000; adding 500000 and dividing by 1000000
// gives 38 cents, or 0.38. The 128-bit product cannot overflow, as a 64-bit one could with large
// quantities.
Currency ValorCreditoBonus(Currency Quantidade, Currency ValorBonus) {
    // both in ten-thousandths: the product is in units of 1e-8, a cent is 1e6 of them
    const __int128 produto = static_cast<__int128>(Quantidade.Raw()) * ValorBonus.Raw();
    const __int128 centavos = (produto + 500000) / 1000000;
    // A cent is 100 ten-thousandths, the unit that FromRaw takes.
    return Currency::FromRaw(static_cast<qint64>(centavos * 100));
}

QString FormataBonus(Currency Valor) {
    return FormatFloat(QStringLiteral("###,###,###,##0.00"), Valor.ToDouble());
}

// Datas and Outras are filled independently, so one call can report both a date to confirm and
// errors that refuse the entry.
TVerificacaoAjuste VerificaAjuste(const TAjusteBonus& A) {
    TVerificacaoAjuste r;
    const QString fim = QStringLiteral("\n");
    // without a validity configured no date is valid beyond its day: the user is asked
    if (!A.DiasBonus || A.DatOpe.addDays(*A.DiasBonus) < A.Hoje)
        r.Datas += QStringLiteral("Data operação vencida!") + fim;
    if (A.DataBonus.isValid() && A.DataBonus > A.DatOpe)
        r.Datas += QStringLiteral("Data operação anterior a \"Data inicial do bônus\"!") + fim;
    if (!r.Datas.isEmpty()) r.Foco = QStringLiteral("DBDATOPE");
    // A value error takes the focus over from a date error, whichever was found first, and a focus
    // on DBVLRLAN is never replaced.
    auto falha = [&r](const QString& texto, const char* foco) {
        r.Outras += texto + QStringLiteral("\n");
        if (r.Foco.isEmpty() || r.Foco == QLatin1String("DBDATOPE")) r.Foco = QLatin1String(foco);
    };
    // the limit stops what adds bonus; a removal that lowers a balance above it goes through
    if (A.VlrLan > Currency() && A.MaxBon && *A.MaxBon > Currency() && *A.MaxBon < A.VlrLan + A.Saldo)
        falha(QStringLiteral("Limite de bônus do parceiro excedido!\nLimite do parceiro: ") +
                  FormataBonus(*A.MaxBon),
              "DBVLRLAN");
    if (A.VlrLan.IsZero())
        falha(QStringLiteral("Quantidade de bônus deve ser diferente de ZERO!"), "DBVLRLAN");
    if (A.DatOpe > A.Hoje)
        falha(QStringLiteral("Data da operação não pode ser superior a data atual!!"), "DBDATOPE");
    // Removals arrive as a negative VlrLan: with a balance of 80, -80 passes and leaves 0, while
    // -90 is refused.
    if (A.Saldo + A.VlrLan < Currency())
        falha(QStringLiteral("Quantidade de bônus deve ser inferior ou igual ao saldo atual!"), "DBVLRLAN");
    return r;
}

QString PerguntaDatasAjuste(const QString& Datas) {
    return QStringLiteral("Lançamento não será válido pelas inconsistências!\n") + Datas +
           QStringLiteral("\nDeseja continuar o lançamento?");
}

// Works in whole hundredths because a remainder on doubles is not exact. For 7 with a multiple of
// 3, 700 % 300 leaves 100, so the message is given and 9 is suggested.
QString VerificaMultiplo(double QtdReg, double QtdMul, bool Arredonda, const QString& DesMat) {
    if (QtdReg <= 0 || QtdMul <= 0) return QString();
    const qint64 r = qint64(std::trunc(ArredondaDecimais(QtdReg * 100, 0)));
    const qint64 m = qint64(std::trunc(ArredondaDecimais(QtdMul * 100, 0)));
    // A multiple such as 0.004 rounds to 0 hundredths and would make the remainder below divide by
    // zero.
    if (m <= 0) return QString();
    // The direct comparison also catches a tiny quantity that rounds to 0 hundredths, whose
    // remainder would be 0.
    const bool falha = QtdMul > QtdReg || r % m > 0;
    if (!falha) return QString();
    QString msg = QStringLiteral("A quantidade inserida deve ser um número múltiplo do número: ") +
                  FloatToStr(QtdMul) + QStringLiteral(" para o produto ") + DesMat + QStringLiteral(".");
    if (Arredonda) {
        // the smallest multiple not below the quantity
        qint64 s = r;
        if (s % m) s += m - s % m;
        msg += QStringLiteral("\nO sistema sugere ") + FloatToStr(ArredondaDecimais(double(s) / 100, 2)) +
               QStringLiteral(".");
    }
    return msg;
}

// ---- redemption as products ----

double TProdutoBonus::TotBon() const {
    return QtdReg * QtdBon;
}

// Goes through all rows and gathers their messages, so the user sees every problem at once. Total
// adds only rows with a product found, each rounded to 2 decimals before the sum is compared with
// Saldo.
TVerificacaoProdutos VerificaProdutosBonus(const std::vector<TProdutoBonus>& Linhas, Currency Saldo,
                                           bool Arredonda) {
    TVerificacaoProdutos r;
    const QString fim = QStringLiteral("\n");
    if (Linhas.empty() || Linhas.front().RefPro.trimmed().isEmpty()) {
        r.Mensagens = QStringLiteral("Deve ser informado pelo menos um produto para resgate!") + fim;
        return r;
    }
    for (const TProdutoBonus& l : Linhas) {
        // a reference that found no grade released for bonus: the product itself is the fault
        if (l.CodMat.trimmed().isEmpty()) {
            r.Mensagens += QStringLiteral("O produto de referência \"") + l.RefPro.trimmed() +
                           QStringLiteral("\" não existe entre os produtos liberados para bônus!") + fim;
            continue;
        }
        if (l.QtdReg <= 0)
            r.Mensagens +=
                QStringLiteral("\"Quantidade para Resgate\" deve ser superior a ZERO para o produto ") +
                l.DesMat + QStringLiteral("!") + fim;
        if (l.PreCom <= 0)
            r.Mensagens += QStringLiteral("\"Preço de Compra\" não definido na grade para o produto ") +
                           l.DesMat + QStringLiteral("!") + fim;
        const QString multiplo = VerificaMultiplo(l.QtdReg, l.QtdMul, Arredonda, l.DesMat);
        if (!multiplo.isEmpty()) r.Mensagens += multiplo + fim;
        r.Total += Currency::FromDouble(ArredondaDecimais(l.TotBon(), 2));
    }
    if (r.Total > Saldo)
        r.Mensagens += QStringLiteral("Quantidade a utilizar excede o saldo disponível!") + fim;
    return r;
}

// 1234567890 becomes "34567890" and 123 becomes "00000123". Numero is cleared on failure so that
// no caller can use a partial number.
bool NumeroDAVBonus(qint64 Contador, QString& Numero, QString& Erro) {
    const QString texto = QString::number(Contador);
    Numero = texto.size() == 10 ? texto.mid(2) : PreencheEsquerda(texto, QLatin1Char('0'), 8);
    // The sign has to be tested apart from the length: a negative counter of nine digits also has
    // ten characters and would lose its minus sign above.
    if (Contador <= 0 || Numero.size() > 8) {
        Erro = QStringLiteral("Não foi possível gerar o número do DAV: o contador chegou a %1.").arg(texto);
        Numero.clear();
        return false;
    }
    return true;
}

bool ClienteIsentoPublico(const QString& FlgTip, const QString& DetTip, const QString& EntIse,
                          const QString& SigEst, const QString& UfLoja) {
    return FlgTip.trimmed() == QLatin1String("2") && DetTip.trimmed() == QLatin1String("E") &&
           EntIse.trimmed() == QLatin1String("T") && SigEst.trimmed() == UfLoja.trimmed();
}

// For 10 x 10.00 with BasRed 20, ResIcm 18 and no shares, the base is 80.00, IseIcm 14.40 and
// VlrCus 85.60. DesRat is added to the base, so a discount has to come in as a negative share.
TIsencaoLinha IsencaoICMSLinha(bool Isento, double QtdIte, double VlrIte, double BasRed, double ResIcm,
                               double DesRat, double FrtRat) {
    TIsencaoLinha r;
    const double bruto = QtdIte * VlrIte;
    if (!Isento) {
        r.VlrCus = ArredondaDecimais(bruto, 2);
        return r;
    }
    const double base = ArredondaDecimais((1 - BasRed / 100) * (bruto + DesRat + FrtRat), 2);
    r.IseIcm = ArredondaDecimais(ResIcm / 100 * base, 2);
    r.VlrCus = bruto - r.IseIcm;
    return r;
}

double BaseReduzidaIsencao(bool RedCF, const QString& AplCon, double RedCon, double IcmsRe,
                           const QString& UfLoja, const QString& UfEntrega) {
    if (!RedCF) return 0;
    const QString a = AplCon.trimmed();
    const bool mesmo = UfLoja.trimmed() == UfEntrega.trimmed();
    // Any other AplCon, or one whose state condition does not match, falls back to IcmsRe.
    const bool consumidor =
        a == QLatin1String("T") || (a == QLatin1String("D") && mesmo) || (a == QLatin1String("O") && !mesmo);
    return consumidor ? RedCon : IcmsRe;
}

// The divisor takes discount and freight back out of the total. With VlrTot 1050, VlrDes -50 and
// VlrFre 100 it is 1000, so a line of 200 gets -10.00 of the discount. Shares are rounded one by
// one, so their sum can differ from the header value by cents.
double RateioLinha(double G, double Valor, double VlrTot, double VlrDes, double VlrFre) {
    const double divisor = VlrTot - VlrDes - VlrFre;
    return divisor == 0 ? 0 : ArredondaDecimais(G * Valor / divisor, 2);
}

TTotaisDAVBonus SomaTotaisDAVBonus(const std::vector<TLinhaDAVBonus>& Linhas, bool Isento, double JurPar,
                                   double VlrFre, double VlrDes, double VlrSad) {
    TTotaisDAVBonus t;
    for (const TLinhaDAVBonus& l : Linhas) {
        // Each line is rounded before it is added, so the header matches the sum of the rounded
        // lines.
        const double v = Isento ? ArredondaDecimais(l.QtdIte * l.VlrIte - l.IseIcm, 2)
                                : ArredondaDecimais(l.QtdIte * l.VlrIte, 2);
        const double e = Isento ? ArredondaDecimais(l.QtdIte * l.VlrEnt - l.IseIcm, 2)
                                : ArredondaDecimais(l.QtdIte * l.VlrEnt, 2);
        const double liq = ArredondaDecimais(l.PesLiq * l.QtdIte, 4);
        const double bru = ArredondaDecimais(l.PesBru * l.QtdIte, 4);
        const QString tipent = l.TipEnt.trimmed();
        // Anything but "N" counts as a promotion, a blank Promoc included.
        if (l.Promoc.trimmed() != QLatin1String("N")) t.TotPrm += l.VlrCus;
        t.TotSub += l.VlrSub;
        t.TotVlrIpiFre += l.VlrIpiFre;
        t.TotIte += v;
        t.TotDesIte += ArredondaDecimais(l.TotDes, 2);
        t.TotEntIte += e;
        t.PesLiq += liq;
        t.PesBru += bru;
        // Gross weight for delivery leaves out the lines with TipEnt "0" or "3"; a blank one is
        // counted.
        if (tipent != QLatin1String("0") && tipent != QLatin1String("3")) t.PesBruEnt += bru;
        t.TotQtdIte += l.QtdIte;
    }
    t.TotIteSub = t.TotIte + t.TotSub + t.TotVlrIpiFre;
    // VlrDes is added, not subtracted, so the header's discount must be negative.
    t.VlrTot = t.TotIte + t.TotSub + t.TotVlrIpiFre + JurPar + VlrFre + VlrDes + VlrSad;
    return t;
}
