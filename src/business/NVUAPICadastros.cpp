/*
 * Turns the master records of the API (partners, categories, units, price tables, payment plans,
 * products) into JSON and back, and reads the answer of a vehicle plate query. The APIJSON
 * functions fix how each kind of value is written and which default stands in for a missing field,
 * and the DoJSON and ParaJSON pairs are built on them field by field. DoJSON returns a new object
 * owned by the caller, or null for a null input; ParaJSON returns nullopt for null. Nested objects
 * go through the helper of their own type. Money and quantities travel as whole counts of
 * ten-thousandths until TJSONUtil formats them.
 */
#include "business/NVUAPICadastros.h"
#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

#include <cmath>

// This is the day zero of Delphi's TDateTime. LeData returns it for a missing date, so it stands
// for "no date" in the objects read here.
QDateTime DataHoraZeroAPI() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

// ---- wire conventions ----

namespace APIJSON {

namespace {
QString n(const char* nome) {
    return QString::fromLatin1(nome);
}
} // namespace

void Texto(TJSONValue& o, const char* nome, const QString& valor) {
    TJSONUtil::AdicionaPar(o, n(nome), TJSONUtil::ValorTexto(valor, false, false));
}
// The amount is a count of ten-thousandths, so 12.50 is passed as 125000.
void Moeda(TJSONValue& o, const char* nome, qint64 valor) {
    TJSONUtil::AdicionaPar(o, n(nome), TJSONUtil::ValorMoeda(valor, false));
}
void Inteiro(TJSONValue& o, const char* nome, qint32 valor) {
    TJSONUtil::AdicionaPar(o, n(nome), TJSONUtil::ValorInteiro(valor, false));
}
void Logico(TJSONValue& o, const char* nome, bool valor) {
    TJSONUtil::AdicionaPar(o, n(nome), TJSONUtil::ValorLogico(valor));
}
void Data(TJSONValue& o, const char* nome, const QDateTime& valor) {
    // In this mask MM is the month and NN the minutes, with the day first: 5 March 2024 at
    // 14:07:09 becomes 05/03/2024 14:07:09.
    TJSONUtil::AdicionaPar(o, n(nome),
                           TJSONUtil::ValorDataHora(valor, QStringLiteral("DD/MM/YYYY HH:NN:SS"), false));
}
void Quantidade(TJSONValue& o, const char* nome, double valor) {
    // A quantity shares the format of money, so anything past the fourth decimal is lost: 0.33333
    // goes out as 3333 ten-thousandths.
    Moeda(o, nome, DezMilesimos(valor));
}
void Numero(TJSONValue& o, const char* nome, double valor) {
    // Unlike Quantidade, this hands the floating-point value over without rounding it to four
    // decimals first.
    TJSONUtil::AdicionaPar(o, n(nome), TJSONUtil::ValorNumero(valor, false));
}
void Objeto(TJSONValue& o, const char* nome, std::optional<TJSONValue> valor) {
    // An empty optional is passed on as it is, which lets callers hand over the result of a
    // ParaJSON without testing it.
    TJSONUtil::AdicionaPar(o, n(nome), std::move(valor));
}

QString LeTexto(const TJSONValue* o, const char* nome) {
    // A missing field reads as empty text, so callers of this function can't tell it from a field
    // sent empty.
    return TJSONUtil::LeTexto(o, n(nome), QString(), false);
}
qint64 LeMoeda(const TJSONValue* o, const char* nome) {
    return TJSONUtil::LeMoeda(o, n(nome), 0);
}
qint32 LeInteiro(const TJSONValue* o, const char* nome) {
    return TJSONUtil::LeInteiro(o, n(nome), 0);
}
bool LeLogico(const TJSONValue* o, const char* nome) {
    return TJSONUtil::LeLogico(o, n(nome), false);
}
QDateTime LeData(const TJSONValue* o, const char* nome) {
    return TJSONUtil::LeDataHora(o, n(nome), DataHoraZeroAPI());
}
double LeQuantidade(const TJSONValue* o, const char* nome) {
    // Undoes the scaling of Quantidade: 3333 comes back as 0.3333, not as the 0.33333 it may have
    // started from.
    return double(LeMoeda(o, nome)) / 10000.0;
}
const TJSONValue* LeObjeto(const TJSONValue* o, const char* nome) {
    return TJSONUtil::LeObjeto(o, n(nome));
}
qint64 DezMilesimos(double valor) {
    // Rounds to the nearest whole number, and in the default rounding mode an exact half goes to
    // the even neighbour: 1.23456 gives 12346, while 0.03125 gives 312.5 and so 312. The scaled
    // value has to fit in a qint64.
    return qint64(std::nearbyint(static_cast<long double>(valor) * 10000.0L));
}

// Common start of the records identified by "Chave". TCategoria doesn't use it, because its key
// travels as "Codigo".
TJSONValue NovoComChave(const QString& chave) {
    TJSONValue o = TJSONUtil::NovoObjeto();
    Texto(o, "Chave", chave);
    return o;
}

} // namespace APIJSON

using namespace APIJSON;

namespace {
// A whole number read as a number, or else from a text (0 when it is not a number).
qint32 leInteiroOuTexto(const TJSONValue* o, const char* nome) {
    // A 0 here may be a real zero, a missing field or a value held as text, so the text is tried
    // next. A text " 12 " is trimmed and gives 12, while "A1" gives 0.
    qint32 v = LeInteiro(o, nome);
    if (v != 0) return v;
    bool ok = false;
    v = LeTexto(o, nome).trimmed().toInt(&ok);
    return ok ? v : 0;
}
} // namespace

// ---- TCategoria ----

std::unique_ptr<TCategoria> TCategoriaHelper::DoJSON(const TJSONValue* objeto) {
    // Null in, null out: a parent record can pass on the result of LeObjeto untested and ends up
    // with no category.
    if (!objeto) return nullptr;
    // The code is itself the key of a category, and ParaJSON writes GetKey back under the same
    // name.
    auto c = std::make_unique<TCategoria>(LeTexto(objeto, "Codigo"));
    c->Descricao = LeTexto(objeto, "Descricao");
    c->CodigoExterno = LeTexto(objeto, "CodigoExterno");
    return c;
}

std::optional<TJSONValue> TCategoriaHelper::ParaJSON(const TCategoria* categoria) {
    if (!categoria) return std::nullopt;
    TJSONValue o = TJSONUtil::NovoObjeto();
    Texto(o, "Codigo", categoria->GetKey());
    Texto(o, "Descricao", categoria->Descricao);
    Texto(o, "CodigoExterno", categoria->CodigoExterno);
    return o;
}

// ---- TMedida ----

std::unique_ptr<TMedida> TMedidaHelper::DoJSON(const TJSONValue* objeto) {
    if (!objeto) return nullptr;
    // The key is given at construction, unlike the other fields, which are assigned afterwards.
    auto m = std::make_unique<TMedida>(LeTexto(objeto, "Chave"));
    m->UniMed = LeTexto(objeto, "UniMed");
    m->Desmed = LeTexto(objeto, "Desmed");
    m->Medati = LeLogico(objeto, "Medati");
    return m;
}

std::optional<TJSONValue> TMedidaHelper::ParaJSON(const TMedida* medida) {
    if (!medida) return std::nullopt;
    TJSONValue o = NovoComChave(medida->GetKey());
    Texto(o, "UniMed", medida->UniMed);
    Texto(o, "Desmed", medida->Desmed);
    Logico(o, "Medati", medida->Medati);
    return o;
}

// ---- TParceiro ----

TParceiroChaveCheckout::TParceiroChaveCheckout(const QString& chave) : TNorvelObject(chave) {
    // Only an empty key is accepted. TParceiro builds this part without an argument, so its own
    // constructor doesn't reach the exception.
    if (!chave.isEmpty()) throw Exception(QStringLiteral("Não implementado TParceiroChaveCheckout.Create"));
}

// The key is the three-character branch followed by the customer code: "001000123" gives FilCli
// "001" and CodCli "000123". An empty key leaves both empty.
TParceiro::TParceiro(const QString& chave)
    : TNorvelObject(chave), FChaveCheckout(std::make_unique<TParceiroChaveCheckout>()) {
    FilCli = GetKey().left(3);
    CodCli = GetKey().mid(3);
}

// Creates an empty category on the first request, so the caller gets a non-null pointer that the
// partner still owns. The side effect is that TemCategoria(1) is true from then on.
TCategoria* TParceiro::GetCategoria1() {
    if (!FCategorias[0]) FCategorias[0] = std::make_unique<TCategoria>();
    return FCategorias[0].get();
}
TCategoria* TParceiro::GetCategoria2() {
    if (!FCategorias[1]) FCategorias[1] = std::make_unique<TCategoria>();
    return FCategorias[1].get();
}
TCategoria* TParceiro::GetCategoria3() {
    if (!FCategorias[2]) FCategorias[2] = std::make_unique<TCategoria>();
    return FCategorias[2].get();
}
// Takes ownership of the pointer and deletes the previous category; null empties the slot. Without
// the comparison, passing the pointer already held would delete the object and leave the slot
// pointing at it.
void TParceiro::SetCategoria1(TCategoria* c) {
    if (c != FCategorias[0].get()) FCategorias[0].reset(c);
}
void TParceiro::SetCategoria2(TCategoria* c) {
    if (c != FCategorias[1].get()) FCategorias[1].reset(c);
}
void TParceiro::SetCategoria3(TCategoria* c) {
    if (c != FCategorias[2].get()) FCategorias[2].reset(c);
}
// Looks at the slot directly, because asking through the getters would fill it. Categories are
// numbered from 1, and a number outside 1 to 3 gives false.
bool TParceiro::TemCategoria(int n) const {
    return n >= 1 && n <= 3 && FCategorias[n - 1] != nullptr;
}

namespace {
// Links the name of a yes/no field in the JSON to the bit it sets in Papeis. A new role that
// arrives as such a field needs just a new row in the table.
struct PapelJSON {
    const char* nome;
    TPapelParceiro papel;
};
// in the order they are read
const PapelJSON kPapeis[] = {
    {"AdministradoraDeCartao", TPapelParceiro::AdministradoraDeCartao},
    {"Fornecedor", TPapelParceiro::Fornecedor},
    {"IndicadorVenda", TPapelParceiro::IndicadorVenda},
    {"Marca", TPapelParceiro::Marca},
    {"TecnicoInterno", TPapelParceiro::TecnicoInterno},
    {"Motorista", TPapelParceiro::Motorista},
    {"Representante", TPapelParceiro::Representante},
    {"Transportador", TPapelParceiro::Transportador},
    {"ClienteTransportadora", TPapelParceiro::ClienteTransportadora},
    {"TecnicoExterno", TPapelParceiro::TecnicoExterno},
};

// Blank text counts as exempt, as do both spellings in any letter case: " isento " is trimmed, put
// in capitals and matches.
bool ehIsento(const QString& documento) {
    const QString d = documento.trimmed().toUpper();
    return d.isEmpty() || d == QLatin1String("ISENTO") || d == QLatin1String("ISENTA");
}
} // namespace

std::unique_ptr<TParceiro> TParceiroHelper::DoJSON(const TJSONValue* o) {
    if (!o) return nullptr;
    auto p = std::make_unique<TParceiro>(LeTexto(o, "Chave"));
    // The constructor has already cut FilCli and CodCli from the key; the separate fields replace
    // those halves.
    p->FilCli = LeTexto(o, "FilCli");
    p->CodCli = LeTexto(o, "CodCli");
    p->FilVin = LeTexto(o, "FilVin");
    p->CodVin = LeTexto(o, "CodVin");
    p->RazaoSocial = LeTexto(o, "RazaoSocial");
    p->NomeFantasia = LeTexto(o, "NomeFantasia");
    p->CodigoPais = LeInteiro(o, "CodigoPais");
    p->Documento = LeTexto(o, "Documento");
    p->DocumentoVinculado = LeTexto(o, "DocumentoVinculado");
    p->Documento2 = LeTexto(o, "Documento2");
    p->Sufram = LeTexto(o, "Sufram");
    p->TipoPessoa = TEnum::TipoPessoaDoCodigo(LeInteiro(o, "TipoPessoa"));
    p->VendaAoConsumidor = LeLogico(o, "VendaAoConsumidor");
    p->OptanteMEI = LeLogico(o, "OptanteMEI");
    p->TipoDocumento = LeTexto(o, "TipoDocumento");
    p->Revenda = LeLogico(o, "Revenda");
    p->Isento = LeLogico(o, "Isento");
    p->InscricaoEstadual = LeTexto(o, "InscricaoEstadual");
    // When the field is sent, its value wins. Otherwise it is worked out from Revenda,
    // TipoDocumento and Documento2, which therefore have to be read above this point. With Revenda
    // false and type "IE", a Documento2 of "123456" gives true and "ISENTO" gives false.
    if (TJSONUtil::LeValor(o, QStringLiteral("Contribuinte")))
        p->Contribuinte = LeLogico(o, "Contribuinte");
    else
        p->Contribuinte =
            p->Revenda || (p->TipoDocumento == QLatin1String("IE") && !ehIsento(p->Documento2.left(14)));
    p->RegimeTributario = TEnum::RegimeTributarioDoCodigo(LeInteiro(o, "RegimeTributario"));
    p->SigEst = LeTexto(o, "SigEst");
    p->eMail = LeTexto(o, "eMail");
    p->DatNas = LeData(o, "DatNas");
    p->CodSex = TEnum::SexoDoCodigo(LeInteiro(o, "CodSex"));
    p->EstadoCivil = TEnum::EstadoCivilDoCodigo(LeInteiro(o, "EstadoCivil"));
    p->Observ = LeTexto(o, "Observ");
    p->CelularDDD = LeTexto(o, "CelularDDD");
    p->Celular = LeTexto(o, "Celular");
    p->Documento2Orgao = LeTexto(o, "Documento2Orgao");
    p->Documento2Uf = LeTexto(o, "Documento2Uf");
    p->Documento2Emissao = LeData(o, "Documento2Emissao");
    p->FilEnd = LeTexto(o, "FilEnd");
    p->NumEnd = LeInteiro(o, "NumEnd");
    p->ValorLimiteCredito = LeMoeda(o, "ValorLimiteCredito");
    p->VencimentoLimiteCredito = LeData(o, "VencimentoLimiteCredito");
    p->Denegado = TEnum::DenegadoDoCodigo(LeInteiro(o, "Denegado"));
    p->CodigoExterno = LeTexto(o, "CodigoExterno");
    p->CodigoExternoVinculo = LeTexto(o, "CodigoExternoVinculo");
    p->DataOperacao = LeData(o, "DataOperacao");
    p->FidelizacaoChave = LeInteiro(o, "FidelizacaoChave");
    // Each partner read is at least a customer; the flags found in the table add their bits to
    // that one.
    p->Papeis = std::uint16_t(TPapelParceiro::Cliente);
    for (const PapelJSON& papel : kPapeis)
        if (LeLogico(o, papel.nome)) p->Papeis |= std::uint16_t(papel.papel);
    // The setter takes over the pointer that release gives up. A missing category arrives as null
    // and leaves the slot empty, so TemCategoria tells it from one that was sent.
    p->SetCategoria1(TCategoriaHelper::DoJSON(LeObjeto(o, "Categoria1")).release());
    p->SetCategoria2(TCategoriaHelper::DoJSON(LeObjeto(o, "Categoria2")).release());
    p->SetCategoria3(TCategoriaHelper::DoJSON(LeObjeto(o, "Categoria3")).release());
    return p;
}

// The partner isn't const because the category getters below may create objects in it.
std::optional<TJSONValue> TParceiroHelper::ParaJSON(TParceiro* p) {
    if (!p) return std::nullopt;
    TJSONValue o = NovoComChave(p->GetKey());
    Texto(o, "FilCli", p->FilCli);
    Texto(o, "CodCli", p->CodCli);
    Texto(o, "FilVin", p->FilVin);
    Texto(o, "CodVin", p->CodVin);
    Texto(o, "RazaoSocial", p->RazaoSocial);
    Texto(o, "NomeFantasia", p->NomeFantasia);
    Inteiro(o, "CodigoPais", p->CodigoPais);
    Texto(o, "Documento", p->Documento);
    Texto(o, "DocumentoVinculado", p->DocumentoVinculado);
    // Cut to 14 characters, the same part that DoJSON looks at when it has to work out
    // Contribuinte.
    Texto(o, "Documento2", p->Documento2.left(14));
    Texto(o, "Sufram", p->Sufram);
    Inteiro(o, "TipoPessoa", TEnum::CodigoTipoPessoa(p->TipoPessoa));
    Logico(o, "VendaAoConsumidor", p->VendaAoConsumidor);
    Logico(o, "OptanteMEI", p->OptanteMEI);
    Logico(o, "Contribuinte", p->Contribuinte);
    Inteiro(o, "RegimeTributario", TEnum::CodigoRegimeTributario(p->RegimeTributario));
    Texto(o, "SigEst", p->SigEst);
    Texto(o, "eMail", p->eMail);
    Data(o, "DatNas", p->DatNas);
    Inteiro(o, "CodSex", TEnum::CodigoSexo(p->CodSex));
    Inteiro(o, "EstadoCivil", TEnum::CodigoEstadoCivil(p->EstadoCivil));
    Texto(o, "Observ", p->Observ);
    Texto(o, "CelularDDD", p->CelularDDD);
    Texto(o, "Celular", p->Celular);
    Texto(o, "Documento2Orgao", p->Documento2Orgao);
    Texto(o, "Documento2Uf", p->Documento2Uf);
    Data(o, "Documento2Emissao", p->Documento2Emissao);
    Logico(o, "Revenda", p->Revenda);
    Logico(o, "Isento", p->Isento);
    Texto(o, "InscricaoEstadual", p->InscricaoEstadual);
    Texto(o, "TipoDocumento", p->TipoDocumento);
    Texto(o, "FilEnd", p->FilEnd);
    Inteiro(o, "NumEnd", p->NumEnd);
    Moeda(o, "ValorLimiteCredito", p->ValorLimiteCredito);
    Data(o, "VencimentoLimiteCredito", p->VencimentoLimiteCredito);
    Inteiro(o, "Denegado", TEnum::CodigoDenegado(p->Denegado));
    Texto(o, "CodigoExterno", p->CodigoExterno);
    Texto(o, "CodigoExternoVinculo", p->CodigoExternoVinculo);
    // The getter makes an empty category where there was none, so the three objects are written
    // each time, if need be with empty texts. After this call TemCategoria is true for all three.
    Objeto(o, "Categoria1", TCategoriaHelper::ParaJSON(p->GetCategoria1()));
    Objeto(o, "Categoria2", TCategoriaHelper::ParaJSON(p->GetCategoria2()));
    Objeto(o, "Categoria3", TCategoriaHelper::ParaJSON(p->GetCategoria3()));
    return o;
}

// ---- TTabelaDePrecos and TPlanoDePagamento ----

std::unique_ptr<TTabelaDePrecos> TTabelaDePrecosHelper::DoJSON(const TJSONValue* o) {
    if (!o) return nullptr;
    auto t = std::make_unique<TTabelaDePrecos>(LeTexto(o, "Chave"));
    // Only the test and the cutting use the trimmed text; the key stored in the object stays as it
    // was received.
    const QString chave = t->GetKey().trimmed();
    if (!chave.isEmpty()) {
        // the key is the branch followed by the table's code
        t->Filial = chave.left(3);
        bool ok = false;
        // For the key "0015" the branch is "001" and the code 5. Blanks between the two are
        // dropped, so "001 12" gives 12, and a rest that is not a number gives 0.
        const int codigo = chave.mid(3).trimmed().toInt(&ok);
        t->Codigo = ok ? codigo : 0;
    } else {
        // The separate fields count only when the key is blank; with a key present they are
        // ignored, even if they differ from it.
        t->Filial = LeTexto(o, "Filial");
        t->Codigo = LeInteiro(o, "Codigo");
    }
    t->Descricao = LeTexto(o, "Descricao");
    return t;
}

std::optional<TJSONValue> TTabelaDePrecosHelper::ParaJSON(const TTabelaDePrecos* t) {
    if (!t) return std::nullopt;
    TJSONValue o = NovoComChave(t->GetKey());
    Texto(o, "Filial", t->Filial);
    Inteiro(o, "Codigo", t->Codigo);
    Texto(o, "Descricao", t->Descricao);
    return o;
}

std::unique_ptr<TPlanoDePagamento> TPlanoDePagamentoHelper::DoJSON(const TJSONValue* o) {
    if (!o) return nullptr;
    auto p = std::make_unique<TPlanoDePagamento>(LeTexto(o, "Chave"));
    // Unlike the price table, the plan doesn't cut its key apart: branch and code come from their
    // own fields, and the code stays text, which keeps leading zeros.
    p->Filial = LeTexto(o, "Filial");
    p->Codigo = LeTexto(o, "Codigo");
    p->Descricao = LeTexto(o, "Descricao");
    return p;
}

std::optional<TJSONValue> TPlanoDePagamentoHelper::ParaJSON(const TPlanoDePagamento* p) {
    if (!p) return std::nullopt;
    TJSONValue o = NovoComChave(p->GetKey());
    Texto(o, "Filial", p->Filial);
    Texto(o, "Codigo", p->Codigo);
    Texto(o, "Descricao", p->Descricao);
    return o;
}

QString TPlanoDePagamentoHelper::MontaChave(const QString& Filial, const QString& Codigo) {
    // Without a branch there is no key, even if a code is given. Branch "001" and code "30" give
    // "00130".
    return Filial.isEmpty() ? QString() : Filial + Codigo;
}

// ---- TProdutoServico ----

void TProdutoServico::SetMedida(TMedida* m) {
    // The same ownership rule as for the partner's categories: the product deletes the old unit
    // and keeps the new one, and the comparison protects the unit it already holds.
    if (m != FMedida.get()) FMedida.reset(m);
}
void TProdutoServico::SetMedidaVenda(TMedida* m) {
    if (m != FMedidaVenda.get()) FMedidaVenda.reset(m);
}
void TProdutoServico::SetMedidaCompra(TMedida* m) {
    if (m != FMedidaCompra.get()) FMedidaCompra.reset(m);
}

bool TProdutoServicoHelper::GTINValido(const QString& codigo) {
    const qsizetype n = codigo.size();
    // Length and digits are tested first, so DigitoGTIN receives just numeric codes of 8, 12, 13
    // or 14 characters. Blanks make the test fail, so the caller trims.
    if (!(n == 8 || n == 12 || n == 13 || n == 14) || !EhSomenteDigitos(codigo)) return false;
    QString digito;
    // The digit handed back through the second argument isn't needed here; the return value alone
    // decides.
    return DigitoGTIN(codigo, digito);
}

// Takes the first that isn't blank: the grade key, then the object's own key. Failing both, it
// joins the parts without padding the numbers: "001", "00012", colour 1 and size 2 give
// "00100012-1-2".
QString TProdutoServicoHelper::GradeChave(const TProdutoServico& p) {
    if (!p.GradeProdutoServicoChave.trimmed().isEmpty()) return p.GradeProdutoServicoChave;
    if (!p.GetKey().trimmed().isEmpty()) return p.GetKey();
    return p.Filmat + p.Codmat + QLatin1Char('-') + QString::number(p.Codcor) + QLatin1Char('-') +
           QString::number(p.Codtam);
}

// With a grade key filled in, the product key is taken as it stands. Otherwise the first eight
// characters of the alternative key serve, so "00100012-1-2" gives "00100012", and the last resort
// is Filmat followed by Codmat.
QString TProdutoServicoHelper::ProdutoChave(const TProdutoServico& p) {
    if (!p.GradeProdutoServicoChave.trimmed().isEmpty()) return p.ProdutoServicoChave;
    if (!p.ChaveAlternativa.trimmed().isEmpty()) return p.ChaveAlternativa.left(8);
    return p.Filmat + p.Codmat;
}

std::unique_ptr<TProdutoServico> TProdutoServicoHelper::DoJSON(const TJSONValue* o) {
    if (!o) return nullptr;
    auto p = std::make_unique<TProdutoServico>(LeTexto(o, "Chave"));
    p->ProdutoServicoChave = LeTexto(o, "ProdutoServicoChave");
    p->GradeProdutoServicoChave = LeTexto(o, "GradeProdutoServicoChave");
    p->ChaveAlternativa = LeTexto(o, "ChaveAlternativa");
    p->Espmat = LeTexto(o, "Espmat");
    p->Desmat = LeTexto(o, "Desmat");
    p->Filmat = LeTexto(o, "Filmat");
    p->Codmat = LeTexto(o, "Codmat");
    p->Codcor = LeInteiro(o, "Codcor");
    p->Codtam = LeInteiro(o, "Codtam");
    p->ReferenciaVenda = LeTexto(o, "ReferenciaVenda");
    p->CodigoFiscal = LeTexto(o, "CodigoFiscal");
    p->RefPro = LeTexto(o, "RefPro");
    p->NomPro = LeTexto(o, "NomPro");
    p->RefBas = LeTexto(o, "RefBas");
    p->CodEan = LeTexto(o, "CodEan");
    p->CodAnt = LeTexto(o, "CodAnt");
    // A unit that was not sent arrives as null, and the product then has none.
    p->SetMedida(TMedidaHelper::DoJSON(LeObjeto(o, "Medida")).release());
    p->SetMedidaVenda(TMedidaHelper::DoJSON(LeObjeto(o, "MedidaVenda")).release());
    p->SetMedidaCompra(TMedidaHelper::DoJSON(LeObjeto(o, "MedidaCompra")).release());
    // Read through TJSONUtil directly because a missing field must count as "99" here, where
    // LeTexto would give empty text.
    p->CodFps =
        TEnum::TipoItemDoCodigo(TJSONUtil::LeTexto(o, QStringLiteral("CodFps"), QStringLiteral("99"), false));
    p->CodNcm = LeTexto(o, "CodNcm");
    p->Cod_Ex = LeInteiro(o, "Cod_Ex");
    p->GenNcm = LeTexto(o, "GenNcm");
    p->CodSrv = LeTexto(o, "CodSrv");
    p->DesSrv = LeTexto(o, "DesSrv");
    // Stays a whole count of ten-thousandths, so a rate of 18 is held as 180000 and no floating
    // point is involved.
    p->PerIcm = LeMoeda(o, "PerIcm");
    p->TipoTributacao = TEnum::TipoTributacaoDoCodigo(LeTexto(o, "TipoTributacao"));
    p->Codanp = LeTexto(o, "Codanp");
    p->SitIpi = LeTexto(o, "SitIpi");
    p->CodExt = LeTexto(o, "CodExt");
    p->IipTpr = LeTexto(o, "IipTpr");
    p->CodigoExcessaoIPI = LeInteiro(o, "CodigoExcessaoIPI");
    // Held as a double, in contrast to the weights and rates around it, so the ten-thousandths are
    // divided out on reading.
    p->FatCon = LeQuantidade(o, "FatCon");
    p->NatBcc = LeTexto(o, "NatBcc");
    p->FilMar = LeTexto(o, "FilMar");
    p->CodMar = LeTexto(o, "CodMar");
    p->Kit = LeLogico(o, "Kit");
    p->OrigemProduto = TEnum::OrigemProdutoDoCodigo(LeInteiro(o, "OrigemProduto"));
    p->CodCEST = LeTexto(o, "CodCEST");
    p->CodEnqIPI = LeTexto(o, "CodEnqIPI");
    // These five fields are accepted as a number or as text; ParaJSON writes them as numbers.
    p->Classe1 = leInteiroOuTexto(o, "Classe1");
    p->Classe2 = leInteiroOuTexto(o, "Classe2");
    p->Classe3 = leInteiroOuTexto(o, "Classe3");
    p->Classe4 = leInteiroOuTexto(o, "Classe4");
    p->Departamento = leInteiroOuTexto(o, "Departamento");
    p->PercentualImpostoImportacao = LeMoeda(o, "PercentualImpostoImportacao");
    p->UsaLote = LeLogico(o, "UsaLote");
    p->UsaEmbalagem = LeLogico(o, "UsaEmbalagem");
    p->PesoLiquido = LeMoeda(o, "PesoLiquido");
    p->PesoBruto = LeMoeda(o, "PesoBruto");
    p->Divisao = LeTexto(o, "Divisao");
    p->SubDivisao = LeTexto(o, "SubDivisao");
    p->NomeDivisao = LeTexto(o, "NomeDivisao");
    p->NomeSubDivisao = LeTexto(o, "NomeSubDivisao");
    p->LoteIndividualizadoDNA = LeLogico(o, "LoteIndividualizadoDNA");
    p->Observacao = LeTexto(o, "Observacao");
    return p;
}

std::optional<TJSONValue> TProdutoServicoHelper::ParaJSON(const TProdutoServico* p) {
    if (!p) return std::nullopt;
    TJSONValue o = NovoComChave(p->GetKey());
    // The two keys are worked out for the output while the product itself stays unchanged, so a
    // product read back from this JSON may hold keys that the first one left blank.
    Texto(o, "ProdutoServicoChave", ProdutoChave(*p));
    Texto(o, "GradeProdutoServicoChave", GradeChave(*p));
    Texto(o, "ChaveAlternativa", p->ChaveAlternativa);
    Texto(o, "Espmat", p->Espmat);
    Texto(o, "Desmat", p->Desmat);
    Texto(o, "Filmat", p->Filmat);
    Texto(o, "Codmat", p->Codmat);
    Inteiro(o, "Codcor", p->Codcor);
    Inteiro(o, "Codtam", p->Codtam);
    Texto(o, "ReferenciaVenda", p->ReferenciaVenda);
    Texto(o, "CodigoFiscal", p->CodigoFiscal);
    Texto(o, "RefPro", p->RefPro);
    Texto(o, "NomPro", p->NomPro);
    Texto(o, "RefBas", p->RefBas);
    // A code that fails the check goes out as empty text. The check ignores outer blanks, but the
    // text is written as stored.
    Texto(o, "CodEan", GTINValido(p->CodEan.trimmed()) ? p->CodEan : QString());
    Texto(o, "CodAnt", p->CodAnt);
    // A product without a unit passes an empty optional to Objeto; unlike the partner's
    // categories, no empty object is created for it.
    Objeto(o, "Medida", TMedidaHelper::ParaJSON(p->GetMedida()));
    Objeto(o, "MedidaVenda", TMedidaHelper::ParaJSON(p->GetMedidaVenda()));
    Objeto(o, "MedidaCompra", TMedidaHelper::ParaJSON(p->GetMedidaCompra()));
    Texto(o, "CodFps", TEnum::CodigoTipoItem(p->CodFps));
    // Just the lengths 8 and 2 pass; a code of 7 characters, for instance, is sent as empty text.
    // The characters themselves are not examined.
    Texto(o, "CodNcm", p->CodNcm.size() == 8 || p->CodNcm.size() == 2 ? p->CodNcm : QString());
    Inteiro(o, "Cod_Ex", p->Cod_Ex);
    Texto(o, "GenNcm", p->GenNcm);
    Texto(o, "CodSrv", p->CodSrv);
    Texto(o, "DesSrv", p->DesSrv);
    Moeda(o, "PerIcm", p->PerIcm);
    Texto(o, "TipoTributacao", TEnum::CodigoTipoTributacao(p->TipoTributacao));
    Texto(o, "Codanp", p->Codanp);
    Texto(o, "SitIpi", p->SitIpi);
    Inteiro(o, "CodMdv", p->CodMdv);
    Texto(o, "CodExt", p->CodExt);
    Texto(o, "IipTpr", p->IipTpr);
    Inteiro(o, "CodigoExcessaoIPI", p->CodigoExcessaoIPI);
    // Goes back through the rounding to four decimals, which matches how DoJSON reads it.
    Quantidade(o, "FatCon", p->FatCon);
    Texto(o, "NatBcc", p->NatBcc);
    Texto(o, "FilMar", p->FilMar);
    Texto(o, "CodMar", p->CodMar);
    Logico(o, "Kit", p->Kit);
    Inteiro(o, "OrigemProduto", TEnum::CodigoOrigemProduto(p->OrigemProduto));
    Texto(o, "CodCEST", p->CodCEST);
    Texto(o, "CodEnqIPI", p->CodEnqIPI);
    Inteiro(o, "Classe1", p->Classe1);
    Inteiro(o, "Classe2", p->Classe2);
    Inteiro(o, "Classe3", p->Classe3);
    Inteiro(o, "Classe4", p->Classe4);
    Inteiro(o, "Departamento", p->Departamento);
    Moeda(o, "PercentualImpostoImportacao", p->PercentualImpostoImportacao);
    Logico(o, "UsaLote", p->UsaLote);
    Logico(o, "UsaEmbalagem", p->UsaEmbalagem);
    Moeda(o, "PesoLiquido", p->PesoLiquido);
    Moeda(o, "PesoBruto", p->PesoBruto);
    Texto(o, "Divisao", p->Divisao);
    Texto(o, "SubDivisao", p->SubDivisao);
    Texto(o, "NomeDivisao", p->NomeDivisao);
    Texto(o, "NomeSubDivisao", p->NomeSubDivisao);
    Logico(o, "LoteIndividualizadoDNA", p->LoteIndividualizadoDNA);
    Texto(o, "Observacao", p->Observacao);
    return o;
}

// ---- TRetornoConsultaPlacaVeiculo ----

std::unique_ptr<TRetornoConsultaPlacaVeiculo>
TRetornoConsultaPlacaVeiculoHelper::DoJSON(const TJSONValue* o) {
    // A null answer gives a null pointer, so the caller has to test the result before using it.
    if (!o) return nullptr;
    auto v = std::make_unique<TRetornoConsultaPlacaVeiculo>();
    // The field names of this answer are English apart from "Cilindrada", and have to match the
    // sender's spelling. A text that was not sent stays empty and a missing year becomes 0.
    v->Placa = LeTexto(o, "plate");
    v->Cor = LeTexto(o, "color");
    v->Marca = LeTexto(o, "brand");
    v->Modelo = LeTexto(o, "model");
    v->Cilindrada = LeTexto(o, "Cilindrada");
    v->AnoFabricacao = LeInteiro(o, "madeYear");
    v->AnoModelo = LeInteiro(o, "modelYear");
    return v;
}
