/*
 * Keeps the rules of a stand-alone service sale on the current row of qr_ServicoAdicional, with
 * qr_TDSAD as the list of kinds and qr_Cliente as the customer found. Abre or Novo prepares the
 * row, ValidaCliente copies the customer and clears the kind, and EscolheTipo then copies the
 * kind's terms and derives tax and end date. The customer therefore comes before the kind. Grava
 * takes a snapshot through Dados, has ValidaServicoAvulso check it, and writes only when no
 * message comes back.
 */
#include "lookups/NVUSERAVU.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVDSERAVU.h"
#include "platform/SysUtils.h"

namespace {

const QString kAviso = QStringLiteral("Aviso");

TField* Campo(TDataSet& ds, const char* nome) {
    return ds.FieldByName(QLatin1String(nome));
}

// Trimming makes a column holding only blanks count as empty, which the required-field checks rely
// on.
QString Texto(const TDataSet& ds, const char* nome) {
    return ds.FieldByName(QLatin1String(nome))->AsString().trimmed();
}

// Keeps a null column apart from a stored 0: the checks complain about a missing value, while 0
// counts as informed. Valor does the same for amounts.
std::optional<int> Inteiro(const TDataSet& ds, const char* nome) {
    const TField* f = ds.FieldByName(QLatin1String(nome));
    if (f->IsNull()) return std::nullopt;
    return f->AsInteger();
}

std::optional<double> Valor(const TDataSet& ds, const char* nome) {
    const TField* f = ds.FieldByName(QLatin1String(nome));
    if (f->IsNull()) return std::nullopt;
    return f->AsFloat();
}

// Amounts are brought to two decimals before they are compared, so that differences below a cent,
// such as 100.001 against 100.00, do not count as a changed price.
double Dinheiro(double v) {
    return ArredondaDecimais(v, 2);
}

bool Editando(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// The service row ready to take values.
void EmEdicao(TDataSet& ds) {
    // A row already in edit or insert is left as it is, so pending values and the insert state of
    // a new service are kept.
    if (!Editando(ds)) ds.Edit();
}

} // namespace

QString NumeroMensagem(double Valor) {
    return FloatToStr(Valor);
}

QString FormataLinhaDigitavel(const QString& Linha) {
    const QString l = Linha.trimmed();
    // Spaces around the text are ignored for the test, but a text that fails it is returned
    // exactly as it came, untrimmed.
    if (l.size() != 47 || !EhSomenteDigitos(l)) return Linha;
    // The pieces of 5, 5, 5, 6, 5, 6, 1 and 14 digits add up to the 47 checked above; with three
    // points and four spaces the result has 54 characters.
    return l.mid(0, 5) + QLatin1Char('.') + l.mid(5, 5) + QLatin1Char(' ') + l.mid(10, 5) + QLatin1Char('.') +
           l.mid(15, 6) + QLatin1Char(' ') + l.mid(21, 5) + QLatin1Char('.') + l.mid(26, 6) +
           QLatin1Char(' ') + l.mid(32, 1) + QLatin1Char(' ') + l.mid(33, 14);
}

// Runs through the checks without stopping at the first failure, so the user sees the problems
// together. It reads only its arguments and touches no data set.
QStringList ValidaServicoAvulso(const TDadosServicoAvulso& d, bool Permissao363) {
    QStringList m;
    auto exige = [&m](bool falta, const char* texto) {
        if (falta) m << QString::fromUtf8(texto) + QLatin1Char('\n');
    };
    exige(d.CODAVU.isEmpty(), "Código avulso deve ser informado.");
    exige(d.FLGEST.isEmpty(), "Situação do serviço avulso deve ser informado.");
    exige(d.CODFIL.isEmpty(), "Código de Filial deve ser informado.");
    exige(d.SOMTOT.isEmpty(), "Soma totais deve ser informado.");
    exige(d.FILCLI.isEmpty() || d.CODCLI.isEmpty(), "Cliente deve ser informado.");
    // The test is on presence, not on value: an optional holding 0 passes.
    exige(!d.TIPVAL || !d.VALIDA, "Tempo de validade do serviço deve ser informado.");
    exige(!d.CODSAD, "Código do Serviço Adicional deve ser informado.");
    exige(!d.DATINI.isValid() || !d.DATFIM.isValid(),
          "Período de validade do serviço adicional deve ser informado.");
    exige(!d.VALSAD, "Valor do serviço adicional deve ser informado.");
    exige(!d.VALSADORI, "Valor Total do serviço adicional deve ser informado.");
    // Limits can be judged only with both amounts present; reading an empty optional would be
    // undefined. A missing one has already been reported above.
    if (d.VALSAD && d.VALSADORI) {
        const double valor = Dinheiro(*d.VALSAD), original = Dinheiro(*d.VALSADORI);
        // With an original of 200.00, DESMIN 10 and ACRMAX 5, the accepted range is 180.00 to
        // 210.00, both ends included; 179.99 exceeds the discount. When both percentages are 0,
        // any change of value exceeds its limit.
        const double minimo = Dinheiro(*d.VALSADORI * (1 - d.DESMIN / 100));
        const double maximo = Dinheiro(*d.VALSADORI * (1 + d.ACRMAX / 100));
        if (valor < original && minimo > valor)
            m << QStringLiteral("Desconto máximo de ") + NumeroMensagem(d.DESMIN) + QStringLiteral("% (R$ ") +
                     NumeroMensagem(minimo) + QStringLiteral(") excedido.\n");
        if (valor > original && maximo < valor)
            m << QStringLiteral("Acréscimo máximo de ") + NumeroMensagem(d.ACRMAX) + QStringLiteral("% (R$") +
                     NumeroMensagem(maximo) + QStringLiteral(") excedido.\n");
        // Independent of the limits: a change within the range still needs the permission, and one
        // outside it without permission yields two messages.
        if (valor != original && !Permissao363)
            m << QStringLiteral("É necessário permissão \"363 - Modificar termos dos serviços adicionais ao "
                                "vender\" para alterar o valor total do serviço.\n");
    }
    return m;
}

// ---- the sale ----

TServicoAvulso::TAbertura TServicoAvulso::Abre(const QString& CodigoAvulso) {
    dm_.AbreServico(CodigoAvulso);
    TDataSet& s = dm_.qr_ServicoAdicional;
    if (s.IsEmpty()) {
        Mensagem(QStringLiteral("Código Avulso não cadastrado."), kAviso, 1);
        return TAbertura::NaoCadastrado;
    }
    const QString flgest = Texto(s, "FLGEST");
    // Any other state leaves before the kinds are loaded and before Edit, so the row stays
    // unlocked for reading only.
    if (flgest != QLatin1String("A") && flgest != QLatin1String("F")) return TAbertura::SoLeitura;
    if (!dm_.qr_TDSAD.Active()) dm_.AbreTipos();
    // PercentualIOFTipo and EscolheTipo read the row under the list's cursor, so it has to stand
    // on the kind of the service just opened.
    dm_.PosicionaTipo(Campo(s, "CODSAD")->Value());
    s.Edit();
    return flgest == QLatin1String("A") ? TAbertura::Aberto : TAbertura::Faturado;
}

QString TServicoAvulso::Novo(const QString& FilialAtual, int TipoBanco) {
    // The code is drawn before the data set is touched, so a failure leaves the current row as it
    // was.
    const QString codigo = dm_.ProximoCodigoAvulso(TipoBanco);
    if (codigo.isEmpty()) return codigo;
    TDataSet& s = dm_.qr_ServicoAdicional;
    if (!s.Active()) dm_.AbreServico(QString());
    s.Append();
    Campo(s, "CODAVU")->SetAsString(codigo);
    Campo(s, "FLGEST")->SetAsString(QStringLiteral("A"));
    Campo(s, "CODFIL")->SetAsString(FilialAtual);
    Campo(s, "SOMTOT")->SetAsString(QStringLiteral("T"));
    // These fields start as null, so the checks report the required ones among them until a kind
    // has been chosen.
    for (const char* nome :
         {"DATINI", "DATFIM", "NUMSER", "OBSERV", "CODSAD", "VALSAD", "VALSADORI", "PERIOF", "VLRIOF"})
        Campo(s, nome)->Clear();
    dm_.FormataCampos();
    return codigo;
}

void TServicoAvulso::LimpaCliente() {
    TDataSet& s = dm_.qr_ServicoAdicional;
    if (!s.Active() || s.IsEmpty()) return;
    EmEdicao(s);
    for (const char* nome : {"CODCLI", "FILCLI", "NOMCLI", "ULTNOM"})
        Campo(s, nome)->Clear();
}

TServicoAvulso::TCliente TServicoAvulso::ValidaCliente(const QString& Filial, const QString& Codigo) {
    const QString codigo = PreencheEsquerda(Codigo, QLatin1Char(' '), 6);
    if (!dm_.AbreCliente(Filial, codigo)) {
        // Removes the customer already on the row, so a failed search cannot leave the previous
        // one to be saved.
        LimpaCliente();
        return TCliente::NaoEncontrado;
    }
    // VENDA is compared with branch and code joined, and the code must already be padded: "123"
    // becomes three spaces followed by 123.
    if (dm_.qr_Cliente.FieldByName(QStringLiteral("VENDA"))->AsString() == Filial + codigo) {
        // the service never stays with a customer other than the one shown
        LimpaCliente();
        Mensagem(QStringLiteral("Não é permitida venda de serviço avulso ao consumidor"), kAviso, 1);
        return TCliente::Consumidor;
    }
    TDataSet& s = dm_.qr_ServicoAdicional;
    EmEdicao(s);
    for (const char* nome : {"CODCLI", "FILCLI", "NOMCLI", "ULTNOM"})
        Campo(s, nome)->SetValue(dm_.qr_Cliente.FieldByName(QLatin1String(nome))->Value());
    // Forces the kind to be chosen again for the new customer. Only the code is cleared; amounts
    // and dates stay until EscolheTipo overwrites them.
    Campo(s, "CODSAD")->Clear();
    return TCliente::Valido;
}

void TServicoAvulso::EscolheTipo() {
    TDataSet& s = dm_.qr_ServicoAdicional;
    TDataSet& t = dm_.qr_TDSAD;
    EmEdicao(s);
    Campo(s, "TIPVAL")->SetValue(Campo(t, "TIPVAL")->Value());
    Campo(s, "VALIDA")->SetValue(Campo(t, "VALIDA")->Value());
    Campo(s, "CODSAD")->SetValue(Campo(t, "CODTAB")->Value());
    Campo(s, "VALSAD")->SetValue(Campo(t, "VALSAD")->Value());
    // Both amounts start from the same list price. VALSADORI stays as the base for the discount
    // and surcharge limits when VALSAD is changed.
    Campo(s, "VALSADORI")->SetValue(Campo(t, "VALSAD")->Value());
    const QDateTime inicio = Campo(t, "DATINI")->AsDateTime();
    Campo(s, "DATINI")->SetAsDateTime(inicio.isValid() ? QDateTime(inicio.date(), QTime(0, 0)) : QDateTime());
    Campo(s, "PERIOF")->SetValue(Campo(t, "PERIOF")->Value());
    // Must follow the copies above: the tax is computed from the service's VALSAD, and the end
    // date from its TIPVAL, VALIDA and DATINI.
    CalculaIOF(Campo(t, "PERIOF")->AsFloat());
    CalculaDataFim();
}

void TServicoAvulso::CalculaDataFim() {
    TDataSet& s = dm_.qr_ServicoAdicional;
    // Outside edit mode, or with the kinds closed, the stored end date is left untouched.
    if (!Editando(s) || !dm_.qr_TDSAD.Active()) return;
    const QDateTime inicio = Campo(s, "DATINI")->AsDateTime();
    if (!inicio.isValid()) {
        Campo(s, "DATFIM")->Clear();
        return;
    }
    // The days are added to the start date: if DiasValidade gives 30, a start on 10 January ends
    // on 9 February.
    const int dias = DiasValidade(Campo(s, "TIPVAL")->AsInteger(), Campo(s, "VALIDA")->AsInteger());
    Campo(s, "DATFIM")->SetAsDateTime(QDateTime(inicio.date().addDays(dias), QTime(0, 0)));
}

void TServicoAvulso::CalculaIOF(double Percentual) {
    TDataSet& s = dm_.qr_ServicoAdicional;
    EmEdicao(s);
    // For a VALSAD of 99.90 at 7.38 %, the product 7.37262 is stored as 7.37.
    Campo(s, "VLRIOF")->SetAsFloat(ArredondaDecimais(Campo(s, "VALSAD")->AsFloat() * Percentual / 100, 2));
}

double TServicoAvulso::PercentualIOFTipo() const {
    const TDataSet& t = dm_.qr_TDSAD;
    if (!t.Active() || t.IsEmpty()) return 0;
    return t.FieldByName(QStringLiteral("PERIOF"))->AsFloat();
}

TDadosServicoAvulso TServicoAvulso::Dados() {
    const TDataSet& s = dm_.qr_ServicoAdicional;
    TDadosServicoAvulso d;
    d.CODAVU = Texto(s, "CODAVU");
    d.FLGEST = Texto(s, "FLGEST");
    d.CODFIL = Texto(s, "CODFIL");
    d.SOMTOT = Texto(s, "SOMTOT");
    d.FILCLI = Texto(s, "FILCLI");
    d.CODCLI = Texto(s, "CODCLI");
    d.TIPVAL = Inteiro(s, "TIPVAL");
    d.VALIDA = Inteiro(s, "VALIDA");
    d.CODSAD = Inteiro(s, "CODSAD");
    d.DATINI = s.FieldByName(QStringLiteral("DATINI"))->AsDateTime().date();
    d.DATFIM = s.FieldByName(QStringLiteral("DATFIM"))->AsDateTime().date();
    d.VALSAD = Valor(s, "VALSAD");
    d.VALSADORI = Valor(s, "VALSADORI");
    if (d.CODSAD) {
        const QVariantList l =
            dm_.qr_TDSAD.Active()
                ? dm_.qr_TDSAD.Lookup(QStringLiteral("CODTAB"), {*d.CODSAD}, QStringLiteral("DESMIN;ACRMAX"))
                      .toList()
                : QVariantList();
        // Two values come back only when the kind is found. Otherwise both limits stay 0, and
        // ValidaServicoAvulso then refuses any departure from the original value.
        if (l.size() == 2) {
            d.DESMIN = l[0].toDouble();
            d.ACRMAX = l[1].toDouble();
        }
    }
    return d;
}

bool TServicoAvulso::Grava(bool Permissao363) {
    const QStringList mensagens = ValidaServicoAvulso(Dados(), Permissao363);
    if (!mensagens.isEmpty()) {
        // The messages already end in line breaks, so they are joined without a separator into one
        // box.
        Mensagem(mensagens.join(QString()), kAviso, 1);
        return false;
    }
    try {
        dm_.Grava();
    } catch (const EAbort&) {
        // Caught ahead of std::exception so that an abort goes on to the caller without being
        // shown as an internal error.
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Ocorreu um erro interno, comunique o suporte: ") +
                     QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        TDataSet& s = dm_.qr_ServicoAdicional;
        // Puts the row back in edit so the user can correct it and save again; a closed or empty
        // set has no row to edit.
        if (s.Active() && !s.IsEmpty()) EmEdicao(s);
        return false;
    }
    return true;
}
