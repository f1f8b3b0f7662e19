/*
 * Turns what the user does on the address page into changes of the data module's open sets: the
 * addresses, the partner row, the limits list and the preferred-address row. The set's current row
 * is an input of many operations, so the cursor must stand on the right address before the call.
 * Some operations post at once, others leave the row in edit or insert state for a later post. The
 * key built by CodigoEndereco ties an address to the partner: CompletaTextos stores it,
 * EnderecosPrincipais offers it and EscolhePrincipal looks for it, so the texts must be filled
 * before a main address can be chosen.
 */
#include "partners/NVUEnderecosParceiro.h"

#include "foundation/NVUMensagens.h"
#include "platform/SysUtils.h"

namespace {

// Compared as text with CODPAI and written there when a new address has no country.
const QString Brasil = QStringLiteral("1058");
const QString Aviso = QStringLiteral("Aviso");

// Both states can hold values that are not posted yet.
bool EmEdicao(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// A row being inserted or edited stays as it is, so a caller may ask again before each write. A
// closed set is not opened here.
void Edita(TDataSet& ds) {
    if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
}

// Screen updates of a data set suspended for a scope.
class TSemControles {
  public:
    // Disabling in the constructor and enabling in the destructor keeps the pair balanced, also
    // when an exception leaves the scope.
    explicit TSemControles(TDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
    ~TSemControles() { ds_.EnableControls(); }

  private:
    // A reference, so the data set must outlive the guard.
    TDataSet& ds_;
};

} // namespace

// The padding makes the columns line up: "1", "42", "1" and 3 give "001" + "    42" + "001" + "
// 3", 17 characters. A value longer than its width is not cut and makes the key longer, so it no
// longer lines up.
QString CodigoEndereco(const QString& FILCLI, const QString& CODCLI, const QString& CODFIL, int NUMEND) {
    return FILCLI.rightJustified(3, QLatin1Char('0')) + CODCLI.rightJustified(6, QLatin1Char(' ')) +
           CODFIL.rightJustified(3, QLatin1Char('0')) +
           QString::number(NUMEND).rightJustified(5, QLatin1Char(' '));
}

// Blanks are trimmed before counting: "  " counts as none and passes, "12" is refused, "123"
// passes. Only the length is judged, not whether the characters are digits.
bool CodigoLogradouroAceito(const QString& CodLog) {
    const qsizetype n = CodLog.trimmed().size();
    return n == 0 || n >= 3;
}

// Reads by row index, so the cursor of the addresses does not move. With numbers 2 and 5 in the
// branch and 9 in another the result is 5; with no row of the branch, or a closed set, it is 1.
int TEnderecosParceiro::UltimoNumero(const QString& FilialAtual) {
    TQuery& e = dm_.Enderecos;
    int ultimo = 1;
    if (!e.Active()) return ultimo;
    for (int r = 0; r < e.RecordCount(); ++r)
        if (e.ValueAt(r, e.FieldByName(QStringLiteral("CODFIL"))).toString() == FilialAtual)
            ultimo = std::max(ultimo, e.ValueAt(r, e.FieldByName(QStringLiteral("NUMEND"))).toInt());
    return ultimo;
}

// The old rows are deleted one by one and new ones appended from the addresses, which are read by
// index so that their current row is still the user's at the end.
void TEnderecosParceiro::MontaListaEnderecos() {
    TQuery& lista = dm_.EnderecoLim;
    TSemControles semControles(lista);
    const TQuery& e = dm_.Enderecos;
    TQuery& tipos = dm_.Tipo_Endereco;
    // the list is never written: its rows, all added here, leave without a trace
    if (!lista.Active()) lista.Open();
    // A row still being edited is settled first, as the deletes below need browse state.
    lista.CheckBrowseMode();
    // Each Delete brings the next row under the cursor, so the loop has no Next and ends when the
    // set is empty.
    for (lista.First(); !lista.IsEmpty();)
        lista.Delete();
    // With the addresses closed the list stays empty rather than showing the rows of before.
    if (!e.Active()) return;
    if (!tipos.Active()) tipos.Open();
    // Searches the types by index without moving their cursor. An unknown code gives a null value,
    // which leaves DESEND null in the list.
    const auto tipo = [&](const QVariant& Codigo) -> QVariant {
        for (int r = 0; r < tipos.RecordCount(); ++r)
            if (tipos.ValueAt(r, tipos.FieldByName(QStringLiteral("CODTAB"))) == Codigo)
                return tipos.ValueAt(r, tipos.FieldByName(QStringLiteral("DESEND")));
        return QVariant();
    };
    for (int r = 0; r < e.RecordCount(); ++r) {
        const auto valor = [&](const char* c) { return e.ValueAt(r, e.FieldByName(QLatin1String(c))); };
        lista.Append();
        for (const char* c : {"FILCLI", "CODCLI", "CODFIL", "NUMEND", "TIPEND"})
            lista.FieldByName(QLatin1String(c))->SetValue(valor(c));
        // A negative SIGNAT marks a deactivated address: "SEDE" becomes "SEDE --> Desativado". A
        // null description gets no suffix, as the suffix alone would look like a type.
        QVariant descricao = tipo(valor("TIPEND"));
        if (!descricao.isNull() && valor("SIGNAT").toInt() < 0)
            descricao = descricao.toString() + QStringLiteral(" --> Desativado");
        lista.FieldByName(QStringLiteral("DESEND"))->SetValue(descricao);
        lista.Post();
    }
    // The cursor of the addresses was not moved above, so this is the number of the address the
    // user is on.
    if (!e.IsEmpty())
        lista.Locate(QStringLiteral("NUMEND"), e.FieldByName(QStringLiteral("NUMEND"))->Value());
}

// UltimoNumero goes in as the highest number and comes out as the number given to the new row. The
// row is left in insert state; the caller or a later step posts it.
void TEnderecosParceiro::NovoEndereco(int& UltimoNumero, const QString& FilialAtual) {
    TQuery& e = dm_.Enderecos;
    TSemControles semControles(e);
    // Taken before Append, as afterwards the set would no longer tell whether this is the first
    // address.
    const bool primeiro = e.IsEmpty();
    if (!primeiro) {
        // Settles the row being typed so that the check below sees its final type.
        e.CheckBrowseMode();
        // Abort leaves by exception before the counter is raised, so a refused attempt uses up no
        // number.
        for (int r = 0; r < e.RecordCount(); ++r)
            if (e.ValueAt(r, e.FieldByName(QStringLiteral("TIPEND"))).isNull()) {
                Mensagem(QStringLiteral("Informe os dados do endereço."), Aviso, 0);
                Abort();
            }
        // A counter of 3 gives number 4 and the type text "End. 4". The first address skips this
        // and takes the counter as it came.
        ++UltimoNumero;
    }
    auto cli = [&](const char* c) { return dm_.Clientes.FieldByName(QString::fromLatin1(c)); };
    // Reaches the fields of the current row, so it is meant for use after Append.
    auto end = [&](const char* c) { return e.FieldByName(QString::fromLatin1(c)); };
    e.Append();
    end("FILCLI")->SetValue(cli("FILCLI")->Value());
    end("CODCLI")->SetValue(cli("CODCLI")->Value());
    end("NUMEND")->SetAsInteger(UltimoNumero);
    end("FLGNAC")->SetAsString(QStringLiteral("F"));
    end("CODFIL")->SetAsString(FilialAtual);
    end("NOVO")->SetAsString(QStringLiteral("T"));
    // Writes code and description together so that they cannot disagree. When no type has the
    // description both fields stay untouched and the result is false.
    auto tipo = [&](const QString& descricao) {
        TQuery& t = dm_.Tipo_Endereco;
        if (!t.Active()) t.Open();
        if (!t.Locate(QStringLiteral("DESEND"), descricao)) return false;
        end("TIPEND")->SetValue(t.FieldByName(QStringLiteral("CODTAB"))->Value());
        end("DESEND")->SetAsString(descricao);
        return true;
    };
    // The fallback 0 for a first address is not null, so the type check of the next call lets it
    // pass. A later address whose "End. " type is not found keeps a null type, and the next call
    // stops there until one is chosen.
    if (primeiro) {
        end("NUMDOC")->SetValue(cli("NUMDOC")->Value());
        end("INSEST")->SetValue(cli("INSEST")->Value());
        const bool juridica = cli("FLGTIP")->AsInteger() != 0;
        if (!tipo(juridica ? QStringLiteral("SEDE") : QStringLiteral("RESIDÊNCIA")))
            end("TIPEND")->SetAsInteger(0);
    } else
        tipo(QStringLiteral("End. ") + QString::number(UltimoNumero));
    const QString flags = primeiro ? QStringLiteral("T") : QStringLiteral("F");
    for (const char* c : {"ENDCOB", "ENDCOR", "USA_NF"})
        end(c)->SetAsString(flags);
    // A different country already present in the fresh row is kept; a blank one becomes Brasil.
    const QString pais = end("CODPAI")->AsString();
    if (pais.isEmpty() || pais == Brasil) end("CODPAI")->SetAsString(Brasil);
}

// An empty set in insert state still has a row being typed, so it is not turned away here.
bool TEnderecosParceiro::ExcluiEndereco() {
    TQuery& e = dm_.Enderecos;
    if (!e.Active() || (e.IsEmpty() && e.State() != TDataSetState::dsInsert)) return false;
    // NovoEndereco sets this mark; without it the address counts as stored.
    if (e.FieldByName(QStringLiteral("NOVO"))->AsString() != QLatin1String("T")) {
        Mensagem(QStringLiteral("Endereço já gravado não pode ser excluído"), Aviso, 2);
        return false;
    }
    // A row not yet posted has nothing to delete and is cancelled; one already posted has to be
    // deleted.
    if (e.State() == TDataSetState::dsInsert)
        e.Cancel();
    else
        e.Delete();
    return true;
}

// Works on the current row and only when ENDCOMPLETO is blank, so a text once filled is not
// rebuilt after later changes of street or city.
void TEnderecosParceiro::CompletaTextos() {
    TQuery& e = dm_.Enderecos;
    auto v = [&](const char* c) { return e.FieldByName(QString::fromLatin1(c))->AsString(); };
    if (!v("ENDCOMPLETO").isEmpty()) return;
    Edita(e);
    // With type "SEDE", street "RUA A", number "10" and city "CAMPINAS" the text is "SEDE:  RUA A,
    // 10 - CAMPINAS".
    e.FieldByName(QStringLiteral("ENDCOMPLETO"))
        ->SetAsString(v("DESEND") + QStringLiteral(":  ") + v("ENDERE") + QStringLiteral(", ") + v("NUMERO") +
                      QStringLiteral(" - ") + v("NOMCID"));
    e.FieldByName(QStringLiteral("CODENDERECO"))
        ->SetAsString(CodigoEndereco(v("FILCLI"), v("CODCLI"), v("CODFIL"),
                                     e.FieldByName(QStringLiteral("NUMEND"))->AsInteger()));
    // Post takes the row out of edit state, so a caller that goes on writing must call Edita
    // again.
    e.Post();
}

// SIGNAT below 0 is deactivated and 0 active. Reactivation needs no check; deactivation passes
// two. An accepted change is left in edit state, not posted.
bool TEnderecosParceiro::AlternaAtivacao() {
    TQuery& e = dm_.Enderecos;
    if (!e.Active() || e.IsEmpty()) return false;
    TField* signat = e.FieldByName(QStringLiteral("SIGNAT"));
    if (signat->AsInteger() < 0) {
        Edita(e);
        signat->SetAsInteger(0);
        return true;
    }
    auto v = [&](const char* c) { return e.FieldByName(QString::fromLatin1(c))->AsString(); };
    // Counts the rows of TT_VEN billed to this address: FILCOB and ENDCOB are matched with its
    // branch and number. COUNT gives one row even when nothing matches, so the first field can be
    // read without an empty test.
    auto abertas = AbreConsulta(
        dm_.Conexao(),
        {QStringLiteral("SELECT COUNT(*) AS QTD FROM TT_VEN"), QStringLiteral(" WHERE NUMECF = '000'"),
         QStringLiteral("   AND FILCLI = :FILCLI"), QStringLiteral("   AND CODCLI = :CODCLI"),
         QStringLiteral("   AND FILCOB = :FILCOB"), QStringLiteral("   AND ENDCOB = :ENDCOB"),
         QStringLiteral("   AND FLGEST = 'A'"), QStringLiteral("   AND TIPNOT = 'F'")},
        {{QStringLiteral("FILCLI"), v("FILCLI")},
         {QStringLiteral("CODCLI"), v("CODCLI")},
         {QStringLiteral("FILCOB"), v("CODFIL")},
         {QStringLiteral("ENDCOB"), e.FieldByName(QStringLiteral("NUMEND"))->AsInteger()}});
    if (abertas->Fields(0)->AsInteger() > 0) {
        Mensagem(QStringLiteral("Não é possível desativar um endereço que tenha alguma fatura em aberto!"),
                 Aviso, 1);
        return false;
    }
    // The key must exist before it is compared with the partner's, as an address not yet completed
    // would have a blank one.
    CompletaTextos();
    if (dm_.Clientes.Active() && !dm_.Clientes.IsEmpty() &&
        dm_.Clientes.FieldByName(QStringLiteral("CODENDERECO"))->AsString() == v("CODENDERECO")) {
        Mensagem(QStringLiteral("Não é possível desativar um endereço principal!"), Aviso, 1);
        return false;
    }
    // CompletaTextos may have posted the row, so edit state is asked for again.
    Edita(e);
    signat->SetAsInteger(-1);
    return true;
}

bool TEnderecosParceiro::EscolheTipo(const QVariant& CodigoTipo) {
    TQuery& e = dm_.Enderecos;
    TQuery& t = dm_.Tipo_Endereco;
    if (!e.Active() || e.IsEmpty()) return false;
    if (!t.Active()) t.Open();
    if (!t.Locate(QStringLiteral("CODTAB"), CodigoTipo)) return false;
    // Both outcomes write to the row, the refusal too, so it goes into edit before the type is
    // judged.
    Edita(e);
    TField* tipend = e.FieldByName(QStringLiteral("TIPEND"));
    TField* desend = e.FieldByName(QStringLiteral("DESEND"));
    // Only "F" marks a deactivated type; a blank ENDATV counts as active.
    if (t.FieldByName(QStringLiteral("ENDATV"))->AsString() != QLatin1String("F")) {
        tipend->SetValue(t.FieldByName(QStringLiteral("CODTAB"))->Value());
        desend->SetAsString(t.FieldByName(QStringLiteral("DESEND"))->AsString());
        return true;
    }
    Mensagem(QStringLiteral("Tipos de endereço desativados não podem ser utilizados"), Aviso, 1);
    // A new row has no stored type to return to, so it is cleared. A stored one gets back the
    // values it was loaded with, whatever was chosen in between.
    if (e.FieldByName(QStringLiteral("NOVO"))->AsString() == QLatin1String("T")) {
        tipend->Clear();
        desend->Clear();
    } else {
        tipend->SetValue(tipend->OldValue());
        desend->SetValue(desend->OldValue());
    }
    return false;
}

// Both ends of a range belong to it. If ranges overlap, the lowest CODTAB wins by the sort order.
// Codigo and Nome are left untouched when the result is false.
bool TEnderecosParceiro::RegiaoDoCep(const QString& Cep, int& Codigo, QString& Nome) {
    // postal codes compare as digit texts, byte by byte
    auto q = AbreConsulta(dm_.Conexao(),
                          {QStringLiteral("SELECT REGIAO, CODTAB FROM TD_REG"),
                           QStringLiteral(" WHERE CEPINI COLLATE \"C\" <= CAST(:CEP AS VARCHAR(8))"),
                           QStringLiteral("   AND CEPFIM COLLATE \"C\" >= CAST(:CEP AS VARCHAR(8))"),
                           QStringLiteral(" ORDER BY CODTAB")},
                          {{QStringLiteral("CEP"), Cep.trimmed()}});
    if (q->IsEmpty()) return false;
    Codigo = q->FieldByName(QStringLiteral("CODTAB"))->AsInteger();
    Nome = q->FieldByName(QStringLiteral("REGIAO"))->AsString();
    return true;
}

// True means that the code was not refused, not that a municipality was found. Region, street type
// and municipality are looked up independently, so a miss in one does not stop the next.
bool TEnderecosParceiro::PreencheMunicipio(const QString& TextoCep) {
    TQuery& e = dm_.Enderecos;
    const QString cep = TextoCep.trimmed();
    if (cep.isEmpty() || !e.Active()) return true;
    // Only the length is tested: "1301" is refused, "13010" goes on.
    if (cep.size() <= 4) {
        Mensagem(QStringLiteral("Informe o CEP com 5 digitos numéricos."), Aviso, 1);
        return false;
    }
    if (!dm_.Cfg.Active()) dm_.Cfg.Open();
    // A missing row or column gives a blank rule, which switches the region lookup off.
    const TField* regra = dm_.Cfg.IsEmpty() ? nullptr : dm_.Cfg.FindField(QStringLiteral("CLI_REGIAO"));
    const QString regiao = regra ? regra->AsString().trimmed() : QString();
    if (regiao == QLatin1String("1") || regiao == QLatin1String("2")) {
        int codigo = 0;
        QString nome;
        // When no range holds the code, the region already in the row stays.
        if (RegiaoDoCep(cep, codigo, nome)) {
            Edita(e);
            e.FieldByName(QStringLiteral("REGIAO"))->SetAsInteger(codigo);
        }
    }
    // the street type is shown when the base knows it
    try {
        // The lookup key is the postal code followed by the street code: "13010" and "001" give
        // "13010001". MIN returns one row even without a match, holding null, which empties
        // TIPLOG. A failing query is ignored and leaves TIPLOG as it was.
        auto q = AbreConsulta(
            dm_.Conexao(), {QStringLiteral("SELECT MIN(TIPLOG) FROM TT_LOG WHERE CODCEP = :CEP")},
            {{QStringLiteral("CEP"), cep + e.FieldByName(QStringLiteral("CODLOG"))->AsString().trimmed()}});
        Edita(e);
        e.FieldByName(QStringLiteral("TIPLOG"))->SetValue(q->Fields(0)->Value());
    } catch (const std::exception&) {
    }
    try {
        TQuery& m = dm_.Municipios;
        // Closed before the parameter changes so that Open runs the query again for this code.
        m.Close();
        m.ParamByName(QStringLiteral("CEP"))->SetAsString(cep);
        m.Open();
        if (!m.IsEmpty()) {
            TSemControles semControles(e);
            Edita(e);
            e.FieldByName(QStringLiteral("CODCID"))
                ->SetValue(m.FieldByName(QStringLiteral("CODIGO"))->Value());
            e.FieldByName(QStringLiteral("NOMCID"))
                ->SetAsString(m.FieldByName(QStringLiteral("NOMCID_SEM_ACENTO"))->AsString());
            e.FieldByName(QStringLiteral("SIGEST"))
                ->SetValue(m.FieldByName(QStringLiteral("SIGEST"))->Value());
            e.FieldByName(QStringLiteral("CODIBG"))
                ->SetValue(m.FieldByName(QStringLiteral("CODIBG"))->Value());
            // Also posts the region and street type written above. Without a municipality those
            // changes stay unposted in edit state.
            e.Post();
        }
        m.Close();
    } catch (const std::exception&) {
        // A failed search is reported but does not refuse the postal code.
        Mensagem(QStringLiteral("Erro procurando nome da cidade."), Aviso, 1);
    }
    return true;
}

// The IBGE code and the city belong to the former state, so both go. A blank state is left to
// EstadoDeixado.
void TEnderecosParceiro::EstadoAlterado(const QString& UF, const QString& EstadoIBGE) {
    TQuery& e = dm_.Enderecos;
    if (!e.Active() || e.IsEmpty() || UF.trimmed().isEmpty() || UF == EstadoIBGE) return;
    Edita(e);
    e.FieldByName(QStringLiteral("CODIBG"))->Clear();
    e.FieldByName(QStringLiteral("NOMCID"))->Clear();
}

// Clears only the IBGE code; the city name stays.
void TEnderecosParceiro::EstadoDeixado(const QString& UF) {
    TQuery& e = dm_.Enderecos;
    if (!e.Active() || e.IsEmpty() || !UF.trimmed().isEmpty()) return;
    Edita(e);
    e.FieldByName(QStringLiteral("CODIBG"))->Clear();
}

void TEnderecosParceiro::AparaComplemento() {
    TQuery& e = dm_.Enderecos;
    if (!e.Active() || e.IsEmpty()) return;
    TField* c = e.FieldByName(QStringLiteral("COMPLE"));
    // Compared first so that a complement already trimmed does not put the row into edit.
    if (c->IsNull() || c->AsString() == c->AsString().trimmed()) return;
    Edita(e);
    c->SetAsString(c->AsString().trimmed());
}

void TEnderecosParceiro::EscolheARC(const QString& Descricao) {
    TQuery& e = dm_.Enderecos;
    if (!e.Active() || e.IsEmpty()) return;
    auto q = AbreConsulta(dm_.Conexao(), {QStringLiteral("SELECT CODTAB FROM TD_ARC WHERE DESARC = :DESARC")},
                          {{QStringLiteral("DESARC"), Descricao}});
    // A description not found counts as code 0 and takes the path that clears the mark.
    const int codigo = q->IsEmpty() ? 0 : q->Fields(0)->AsInteger();
    Edita(e);
    if (codigo != 0) {
        e.FieldByName(QStringLiteral("CODARC"))->SetAsInteger(codigo);
        e.FieldByName(QStringLiteral("TIPARC"))->SetAsString(QStringLiteral("F"));
    } else {
        e.FieldByName(QStringLiteral("CODARC"))->Clear();
        e.FieldByName(QStringLiteral("TIPARC"))->Clear();
    }
    e.Post();
}

// Walks with the real cursor, because CompletaTextos works on the current row.
std::vector<TEnderecoPrincipal> TEnderecosParceiro::EnderecosPrincipais() {
    std::vector<TEnderecoPrincipal> lista;
    TQuery& e = dm_.Enderecos;
    if (!e.Active() || e.IsEmpty()) return lista;
    // A pending row is posted first, so the bookmark and the walk start from browse state.
    if (EmEdicao(e)) e.Post();
    TSemControles semControles(e);
    const TBookmark marca = e.GetBookmark();
    for (e.First(); !e.Eof(); e.Next()) {
        CompletaTextos();
        if (e.FieldByName(QStringLiteral("SIGNAT"))->AsInteger() == 0)
            lista.push_back({e.FieldByName(QStringLiteral("ENDCOMPLETO"))->AsString(),
                             e.FieldByName(QStringLiteral("CODENDERECO"))->AsString()});
    }
    // Returns to the address the user was on, if its bookmark still holds.
    if (e.BookmarkValid(marca)) e.GotoBookmark(marca);
    return lista;
}

// Compares the stored CODENDERECO texts, so an address that CompletaTextos has not filled cannot
// be found. The cursor of the addresses stays where it is.
bool TEnderecosParceiro::EscolhePrincipal(const QString& CodigoEnderecoEscolhido) {
    TQuery& e = dm_.Enderecos;
    TQuery& c = dm_.Clientes;
    if (!e.Active() || e.IsEmpty() || !c.Active()) return false;
    for (int r = 0; r < e.RecordCount(); ++r) {
        if (e.ValueAt(r, e.FieldByName(QStringLiteral("CODENDERECO"))).toString() != CodigoEnderecoEscolhido)
            continue;
        Edita(c);
        c.FieldByName(QStringLiteral("FILEND"))
            ->SetValue(e.ValueAt(r, e.FieldByName(QStringLiteral("CODFIL"))));
        c.FieldByName(QStringLiteral("NUMEND"))
            ->SetValue(e.ValueAt(r, e.FieldByName(QStringLiteral("NUMEND"))));
        c.FieldByName(QStringLiteral("CODENDERECO"))->SetAsString(CodigoEnderecoEscolhido);
        // The three fields are posted together and the partner row is opened again, so the form
        // finds it in edit state.
        c.Post();
        c.Edit();
        return true;
    }
    return false;
}

void TEnderecosParceiro::EscolheEnderecoPreferencial(const QString& FilEnd, int NumEnd,
                                                     const QString& FilialAtual) {
    TQuery& p = dm_.qrEndPref;
    TQuery& l = dm_.qrLEndPref;
    // An empty set in browse state has no row to write to, while a row being inserted is accepted.
    if (!p.Active() || (p.IsEmpty() && p.State() == TDataSetState::dsBrowse)) return;
    Edita(p);
    p.FieldByName(QStringLiteral("FILEND"))->SetAsString(FilEnd);
    p.FieldByName(QStringLiteral("NUMEND"))->SetAsInteger(NumEnd);
    p.FieldByName(QStringLiteral("FILCLI"))
        ->SetValue(dm_.Clientes.FieldByName(QStringLiteral("FILCLI"))->Value());
    p.FieldByName(QStringLiteral("CODCLI"))
        ->SetValue(dm_.Clientes.FieldByName(QStringLiteral("CODCLI"))->Value());
    p.FieldByName(QStringLiteral("CODFIL"))->SetAsString(FilialAtual);
    // Branch and number are matched together. With the list closed or no match, DESEND keeps its
    // former text.
    if (l.Active() && l.Locate(QStringLiteral("CODFIL;NUMEND"), {FilEnd, NumEnd}))
        p.FieldByName(QStringLiteral("DESEND"))
            ->SetAsString(l.FieldByName(QStringLiteral("DESEND"))->AsString());
}

void TEnderecosParceiro::EscolheFilialPreferencial(const QString& FilPre) {
    TQuery& p = dm_.qrEndPref;
    if (!p.Active() || (p.IsEmpty() && p.State() == TDataSetState::dsBrowse)) return;
    Edita(p);
    p.FieldByName(QStringLiteral("FILPRE"))->SetAsString(FilPre);
}

// Builds one query from the non-blank parts and asks only whether it returns a row. With all parts
// blank, any registered row gives true.
bool TEnderecosParceiro::ExisteCidadeBairro(QChar Tipo, const QString& Cidade, const QString& Estado,
                                            const QString& Bairro) {
    const QString cidade = Cidade.trimmed().toUpper(), estado = Estado.trimmed().toUpper(),
                  bairro = Bairro.trimmed().toUpper();
    QStringList sql;
    TValoresSQL valores;
    // The city and state conditions are collected once: a neighbourhood search puts them in a
    // subquery, a city search uses them directly.
    QStringList municipio;
    if (!cidade.isEmpty()) {
        municipio << QStringLiteral("UPPER(TiraAcento(MUN.NOMCID)) = UPPER(TiraAcento(:CIDADE))");
        valores.push_back({QStringLiteral("CIDADE"), cidade});
    }
    if (!estado.isEmpty()) {
        municipio << QStringLiteral("UPPER(MUN.SIGEST) = :ESTADO");
        valores.push_back({QStringLiteral("ESTADO"), estado});
    }
    if (Tipo.toUpper() == QLatin1Char('B')) {
        // The condition 1 = 1 lets each further one begin with AND, whichever parts are blank.
        sql << QStringLiteral("SELECT BAI.NOMBAI FROM TT_BAI BAI WHERE 1 = 1");
        if (!bairro.isEmpty()) {
            sql << QStringLiteral("   AND UPPER(BAI.NOMBAI) = :BAIRRO");
            valores.push_back({QStringLiteral("BAIRRO"), bairro});
        }
        if (!municipio.isEmpty())
            sql << QStringLiteral("   AND BAI.CODMUN IN (SELECT MUN.CODIGO FROM TT_MUN MUN WHERE ") +
                       municipio.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    } else {
        sql << QStringLiteral("SELECT MUN.CODIGO FROM TT_MUN MUN WHERE 1 = 1");
        for (const QString& condicao : municipio)
            sql << QStringLiteral("   AND ") + condicao;
    }
    return !AbreConsulta(dm_.Conexao(), sql, valores)->IsEmpty();
}
