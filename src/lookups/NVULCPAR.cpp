#include "lookups/NVULCPAR.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"

namespace {

struct TTipoInfo {
    const char* View;
    const char* Titulo;
    const char* NadaSelecionado;
    const char* NadaEncontrado;
    const char* SemFiltro;
    const char* DicaOK;
    const char* DicaPesquisar;
};

// Kinds in the order of TTipoParceiro.
const TTipoInfo kTipos[] = {
    {"TV_PAR", "Pesquisa Parceiro", "Nenhum parceiro foi selecionado", "Nenhum parceiro satisfaz a condição",
     "Preencha pelo menos uma das condições para localizar o parceiro",
     "Escolhe o parceiro. Via teclado use F12",
     "Localiza parceiros conforme os dados informados. Via teclado use F4."},
    {"TV_MAR", "Pesquisa Produtor", "Nenhum produtor foi selecionado", "Nenhum produtor satisfaz a condição",
     "Preencha pelo menos uma das condições para localizar o produtor",
     "Escolhe o produtor. Via teclado use F12",
     "Localiza produtores conforme os dados informados. Via teclado use F4."},
    {"TV_FOR", "Pesquisa Fornecedor", "Nenhum fornecedor foi selecionado",
     "Nenhum fornecedor satisfaz a condição",
     "Preencha pelo menos uma das condições para localizar o fornecedor",
     "Escolhe o fornecedor. Via teclado use F12",
     "Localiza fornecedores conforme os dados informados. Via teclado use F4."},
    {"TV_TRA", "Pesquisa Transportadora", "Nenhuma transportadora foi selecionada",
     "Nenhuma transportadora satisfaz a condição",
     "Preencha pelo menos uma das condições para localizar a transportadora",
     "Escolhe a transportadora. Via teclado use F12",
     "Localiza transportadoras conforme os dados informados. Via teclado use F4."},
    {"TV_IND", "Pesquisa Indicador", "Nenhuma indicador foi selecionado",
     "Nenhuma indicador satisfaz a condição",
     "Preencha pelo menos uma das condições para localizar o indicador",
     "Escolhe a transportadora. Via teclado use F12",
     "Localiza transportadoras conforme os dados informados. Via teclado use F4."},
};

const TTipoInfo& Info(TTipoParceiro t) {
    return kTipos[int(t)];
}

bool Branco(const QString& s) {
    return s.trimmed().isEmpty();
}

// Lines that go on under the first one of a join or a sub-select.
const QString kRecuo = QStringLiteral("                                       ");

// The text a text parameter is on the server: its UTF-8, in which a lone surrogate (half of a
// character, no character of its own) is a "?".
QString TextoNoServidor(const QString& Texto) {
    return QString::fromUtf8(Texto.toUtf8()); // the conversion the parameters go through
}

// The first text after every text that starts with Prefixo, in byte order (COLLATE "C", in which
// UTF-8 texts sort by code point): the prefix with its last character one code point further; a
// last character that has no next one goes and the one before it moves on. Empty: no text comes
// after them all. Prefixo is the text as the server gets it (TextoNoServidor).
QString FimPrefixoParceiro(const QString& Prefixo) {
    QList<uint> pontos = Prefixo.toUcs4();
    while (!pontos.isEmpty()) {
        uint c = pontos.takeLast() + 1;
        if (c >= 0xD800 && c <= 0xDFFF) c = 0xE000; // no code point of its own in UTF-8
        if (c <= 0x10FFFF) {
            pontos << c;
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(pontos.constData()), pontos.size());
        }
    }
    return {};
}

TAbreCadastroParceiro& Cadastro() {
    static TAbreCadastroParceiro abre;
    return abre;
}

} // namespace

QString ViewTipoParceiro(TTipoParceiro Tipo) {
    return QString::fromLatin1(Info(Tipo).View);
}

TTextosLookup TextosTipoParceiro(TTipoParceiro Tipo) {
    const TTipoInfo& i = Info(Tipo);
    return {QString::fromUtf8(i.Titulo),         QString::fromUtf8(i.NadaSelecionado),
            QString::fromUtf8(i.NadaEncontrado), QString::fromUtf8(i.SemFiltro),
            QString::fromUtf8(i.DicaOK),         QString::fromUtf8(i.DicaPesquisar)};
}

const std::array<TCaixaPapelParceiro, 10>& PapeisParceiro() {
    static const std::array<TCaixaPapelParceiro, 10> papeis{{
        {"ch_Produtor", "Produtor", 'M'},
        {"ch_Fornece", "Fornecedor", 'F'},
        {"ch_Transp", "Transportador", 'T'},
        {"ch_CliTransp", "Cliente Transportadora", 'A'},
        {"ch_Repres", "Representante", 'R'},
        {"ch_IndiVen", "Indicador de Vendas", 'I'},
        {"ch_Motor", "Motorista", 'O'},
        {"ch_TecPro", "Técnico Próprio", 'N'},
        {"ch_TecTer", "Técnico Terceirizado", 'X'},
        {"ch_Cartoes", "Administ. de Cartões", 'C'},
    }};
    return papeis;
}

// ---- filters ----

bool TFiltrosParceiro::FiltraPapeis(const QString& View) const {
    return View == QLatin1String("TV_PAR") && !Papeis.isEmpty();
}

bool TFiltrosParceiro::FiltraPeriodo() const {
    return Cliente && VendasDe.isValid() && VendasAte.isValid();
}

bool TFiltrosParceiro::TemFiltro(const QString& View) const {
    for (const QString* s : {&NomeInicia, &NomeContem, &SobreInicia, &SobreContem, &TratInicia, &TratContem,
                             &Documento, &Telefone, &CodigoExterno, &Placa})
        if (!Branco(*s)) return true;
    return FiltraPapeis(View) || Cliente || Usuario || Categoria[0] || Categoria[1] || Categoria[2] ||
           TipoPessoa != QLatin1Char('N');
}

bool TFiltrosParceiro::Demorada(const QString& View) const {
    const bool inicioCurto = NomeInicia.trimmed().size() < 3 && SobreInicia.trimmed().size() < 3 &&
                             TratInicia.trimmed().size() < 3 && Branco(Documento);
    return inicioCurto || ((Conjuge || Contatos) && !FiltraPapeis(View));
}

// ---- the statement ----

TComandoSQL MontaSQLParceiro(const TFiltrosParceiro& f, const QString& View, bool UnirNomes) {
    const bool papeis = f.FiltraPapeis(View);
    const bool documento = !f.Documento.isEmpty();
    const QString nomesUnidos = QStringLiteral("COALESCE(PES.BUSCA1,'')||' '||COALESCE(PES.BUSCA2,'')");
    TComandoSQL c;
    // The conditions on the person (PES) and those on the partner of the kind (TAB); a partner's
    // roles, logins, sales and addresses are asked with EXISTS, so each person comes once.
    QStringList pes, tab;
    bool texto = false; // a typed text narrows the persons
    auto porTexto = [&](const QString& Linha) {
        pes << Linha;
        texto = true;
    };

    // names, surnames and forms of address, in their search form
    const QString nomeInicia = FormaBusca(f.NomeInicia);
    const QString nomeContem = FormaBusca(f.NomeContem);
    // "Inicia com" over one column: the range of the texts with that prefix in byte order, which
    // its index of that order reads whatever the database's collation, and no search form
    // computed again for each row found. Both ends come from the text the server gets.
    auto prefixo = [&](const QString& Texto, const char* Coluna, const QString& Nome) {
        const QString inicio = TextoNoServidor(Texto);
        porTexto(QStringLiteral("   AND PES.%1 COLLATE \"C\" >= :%2").arg(QLatin1String(Coluna), Nome));
        c.Parametro(Nome, inicio);
        const QString fim = FimPrefixoParceiro(inicio);
        if (fim.isEmpty()) return;
        pes << QStringLiteral("   AND PES.%1 COLLATE \"C\" < :%2FIM").arg(QLatin1String(Coluna), Nome);
        c.Parametro(Nome + QStringLiteral("FIM"), fim);
    };
    if (!Branco(f.NomeInicia)) {
        if (!UnirNomes) {
            prefixo(nomeInicia, "BUSCA1", QStringLiteral("NOMINI"));
        } else {
            porTexto(QStringLiteral("   AND PES.BUSCA1 LIKE :NOMINI1 ESCAPE '\\'"));
            pes << QStringLiteral("   AND ") + nomesUnidos + QStringLiteral(" LIKE :NOMINI ESCAPE '\\'");
            c.Parametro(QStringLiteral("NOMINI1"), PadraoIniciaCom(PrimeiraPalavra(nomeInicia)));
            c.Parametro(QStringLiteral("NOMINI"), PadraoIniciaCom(nomeInicia));
        }
    }
    if (!UnirNomes && !f.NomeContem.isEmpty()) {
        porTexto(QStringLiteral("   AND PES.BUSCA1 LIKE :NOMCON ESCAPE '\\'"));
        c.Parametro(QStringLiteral("NOMCON"), PadraoContem(nomeContem));
    } else if (UnirNomes && !Branco(f.NomeContem)) {
        porTexto(QStringLiteral("   AND (PES.BUSCA1 LIKE :NOMCON1 ESCAPE '\\'"));
        pes << QStringLiteral("   OR ") + nomesUnidos + QStringLiteral(" LIKE :NOMCON ESCAPE '\\')");
        c.Parametro(QStringLiteral("NOMCON1"), PadraoContem(PrimeiraPalavra(nomeContem)));
        c.Parametro(QStringLiteral("NOMCON"), PadraoContem(nomeContem));
    }
    auto par = [&](const QString& inicia, const QString& contem, const char* coluna, const char* nome) {
        const QString linha =
            QStringLiteral("   AND PES.%1 LIKE :%2").arg(QLatin1String(coluna)) + EscapeLike();
        if (!inicia.isEmpty())
            prefixo(FormaBusca(inicia), coluna, QLatin1String(nome) + QLatin1String("INI"));
        if (!contem.isEmpty()) {
            porTexto(linha.arg(QLatin1String(nome) + QLatin1String("CON")));
            c.Parametro(QLatin1String(nome) + QLatin1String("CON"), PadraoContem(FormaBusca(contem)));
        }
    };
    par(f.SobreInicia, f.SobreContem, "BUSCA2", "SOB");
    par(f.TratInicia, f.TratContem, "BUSCA3", "TRA");

    if (documento) {
        porTexto(QStringLiteral("   AND PES.NUMDOC like  :NUMDOC ESCAPE '\\' "));
        c.Parametro(QStringLiteral("NUMDOC"), LiteralLike(f.Documento.trimmed()) + QLatin1Char('%'));
    }
    if (f.Prospeccao) tab << QStringLiteral("   AND TAB.PP_FLG =    'T' ");
    // a row of Tabela for the partner, with the further conditions given
    auto existe = [&](const char* Tabela, const char* Filial, const char* Codigo, const QStringList& Mais) {
        tab << QStringLiteral("   AND EXISTS (SELECT 1 FROM %1 WHERE %2 = TAB.FILCLI AND %3 = TAB.CODCLI")
                   .arg(QLatin1String(Tabela), QLatin1String(Filial), QLatin1String(Codigo));
        tab << Mais;
        tab << QStringLiteral("              )");
    };
    if (f.Usuario) existe("TT_USU USU", "USU.FILCLI", "USU.CODCLI", {});
    if (papeis) {
        QStringList letras;
        for (QChar l : f.Papeis)
            letras << QLatin1Char('\'') + l + QLatin1Char('\'');
        existe("TT_REL REL", "REL.FILPAR", "REL.CODPAR",
               {QStringLiteral("   AND REL.TIPPAR IN (") + letras.join(QLatin1Char(',')) +
                QStringLiteral(")      ")});
    }
    if (f.Cliente)
        existe("TT_VEN VEN", "VEN.FILCLI", "VEN.CODCLI",
               f.FiltraPeriodo()
                   ? QStringList{QStringLiteral("   AND ") +
                                 ClausulaEntreDatas(QStringLiteral("VEN.DATHOR"), f.VendasDe, f.VendasAte)}
                   : QStringList{});
    if (documento)
        existe("TT_END ENDE", "ENDE.FILCLI", "ENDE.CODCLI",
               {QStringLiteral("   AND (PES.NUMDOC = TAB.NUMDOC OR PES.NUMDOC = ENDE.NUMDOC)")});
    if (!f.Conjuge) pes << QStringLiteral("   AND PES.NOMCLI NOT LIKE '%Conjuge de:%'");
    if (!f.Contatos) pes << QStringLiteral("   AND PES.NOMCLI NOT LIKE '%Contato de:%'");
    if (f.Situacao == TFiltrosParceiro::Ativos) pes << QStringLiteral("   AND PES.SIGNAT >= 0       ");
    if (f.Situacao == TFiltrosParceiro::Desativados) pes << QStringLiteral("   AND PES.SIGNAT  < 0       ");
    if (!f.Telefone.isEmpty()) {
        // every phone of the partner, its addresses, its credit registration and its contacts
        static const char* const fones[] = {
            "FROM (SELECT FILCLI, CODCLI, TELCON AS FONCLI, CELCON AS CELCLI, NULL   AS FAXCLI FROM TT_CLI",
            "UNION ALL",
            "SELECT FILCLI, CODCLI, NUMFON AS FONCLI, NULL   AS CELCLI, NUMFAX AS FAXCLI FROM TT_END",
            "UNION ALL",
            "SELECT FILCLI, CODCLI, TELCON AS FONCLI, NUMCEL AS CELCLI, NUMTEL AS FAXCLI FROM TT_SPC",
            "UNION ALL",
            "SELECT FILCLI, CODCLI, TELCON AS FONCLI, CELCON AS CELCLI, NUMFAX AS FAXCLI FROM TT_CON) TAB",
            "WHERE (FONCLI LIKE :FONE ESCAPE '\\'",
            "OR  CELCLI LIKE :FONE ESCAPE '\\'",
            "OR  FAXCLI LIKE :FONE ESCAPE '\\' ))"};
        porTexto(QStringLiteral("   AND (PES.FILCLI,PES.CODCLI) IN (SELECT FILCLI,CODCLI"));
        for (const char* linha : fones)
            pes << QStringLiteral("                                    ") + QLatin1String(linha);
        c.Parametro(QStringLiteral("FONE"), PadraoContem(f.Telefone));
    }
    if (!f.CodigoExterno.isEmpty()) {
        porTexto(QStringLiteral("   AND (PES.FILCLI, PES.CODCLI) IN (SELECT FILCLI, CODCLI  "));
        pes << QStringLiteral("                                      FROM TT_CLI          ");
        pes << QStringLiteral("                                     WHERE CODEXT LIKE :CODEXT ESCAPE '\\')");
        c.Parametro(QStringLiteral("CODEXT"), PadraoContem(f.CodigoExterno));
    }
    if (f.TipoPessoa != QLatin1Char('N')) {
        tab << QStringLiteral("   AND TAB.FLGTIP = :FLGTIP    ");
        c.Parametro(QStringLiteral("FLGTIP"), QString(f.TipoPessoa));
    }
    if (!Branco(f.Placa)) {
        porTexto(QStringLiteral("   AND EXISTS  (SELECT VEI.FILCLI, VEI.CODCLI  "));
        pes << QStringLiteral("                  FROM TT_VEI VEI              ");
        pes << QStringLiteral("                 WHERE VEI.PLACAS = :PLACAS");
        pes << QStringLiteral("                   AND VEI.FILCLI = PES.FILCLI ");
        pes << QStringLiteral("                   AND VEI.CODCLI = PES.CODCLI) ");
        c.Parametro(QStringLiteral("PLACAS"), f.Placa);
    }
    for (int i = 0; i < 3; ++i)
        if (f.Categoria[i] && !f.CodigoCategoria[i].isEmpty()) {
            const QString n = QString::number(i + 1);
            tab << QStringLiteral("   AND TAB.CATEG%1 = :CATEG%1  ").arg(n);
            c.Parametro(QStringLiteral("CATEG") + n, f.CodigoCategoria[i]);
        }

    // every column of a person last: a complete order, so that the rows can come page by page;
    // the texts in byte order, the same on every database (the codes are right-aligned with
    // blanks, which a language's collation passes over)
    const QString ordem =
        QStringLiteral("NOMCLI COLLATE \"C\",ULTNOM COLLATE \"C\",NUMDOC COLLATE \"C\","
                       "FILCLI COLLATE \"C\",CODCLI COLLATE \"C\",NOMTRA COLLATE \"C\",DATNAS");
    const QString ordemPes =
        QStringLiteral("PES.") + ordem.split(QLatin1Char(',')).join(QStringLiteral(",PES."));
    if (!texto) {
        // nothing narrows the persons: the partners of the kind and their conditions lead (a
        // partner's SIGNAT goes with its key)
        c.Add(
            QStringLiteral("SELECT DISTINCT ON (") + ordemPes +
            QStringLiteral(
                ") "
                "PES.FILCLI,PES.CODCLI,TAB.SIGNAT,PES.NOMCLI,PES.ULTNOM,PES.NOMTRA,PES.NUMDOC,PES.DATNAS "));
        c.Add(QStringLiteral("  FROM TV_PES PES INNER JOIN ") + View +
              QStringLiteral(" TAB ON PES.FILCLI = TAB.FILCLI"));
        c.Add(kRecuo + QStringLiteral("AND PES.CODCLI = TAB.CODCLI"));
        c.Add(QStringLiteral(" WHERE 1=1"));
        c.Linhas << pes << tab;
        c.Add(QStringLiteral(" ORDER BY ") + ordemPes);
        return c;
    }
    // The persons of the typed texts in order first; the partner of each is read, and its
    // conditions tested, only for the rows fetched, page by page. The order takes every column,
    // so a person listed twice comes in two rows side by side: DISTINCT ON drops the second as
    // the rows come out of the one sort, where DISTINCT would group them all beforehand.
    c.Add(QStringLiteral(
        "SELECT PES.FILCLI,PES.CODCLI,TAB.SIGNAT,PES.NOMCLI,PES.ULTNOM,PES.NOMTRA,PES.NUMDOC,PES.DATNAS "));
    c.Add(QStringLiteral("  FROM (SELECT DISTINCT ON (") + ordem +
          QStringLiteral(") PES.FILCLI,PES.CODCLI,PES.NOMCLI,PES.ULTNOM,PES.NOMTRA,PES.NUMDOC,PES.DATNAS"));
    c.Add(QStringLiteral("          FROM TV_PES PES"));
    c.Add(QStringLiteral(" WHERE 1=1"));
    c.Linhas << pes;
    c.Add(QStringLiteral("         ORDER BY ") + ordem);
    c.Add(QStringLiteral("        OFFSET 0) PES"));
    c.Add(QStringLiteral("       CROSS JOIN LATERAL (SELECT TAB.SIGNAT FROM ") + View +
          QStringLiteral(" TAB"));
    c.Add(QStringLiteral(" WHERE TAB.FILCLI = PES.FILCLI AND TAB.CODCLI = PES.CODCLI"));
    c.Linhas << tab;
    c.Add(QStringLiteral("                           OFFSET 0) TAB"));
    c.Add(QStringLiteral(" ORDER BY ") + ordemPes);
    return c;
}

QStringList ColunasParceiro() {
    return {QStringLiteral("FILCLI\t3\tFilial\tF"),
            QStringLiteral("CODCLI\t6\tCódigo\tF"),
            QStringLiteral("SIGNAT\t2\t   \tF"),
            QStringLiteral("NOMCLI\t23\tNome/Razão Social\tF"),
            QStringLiteral("ULTNOM\t23\tSobrenome/Nome Fantasia\tF"),
            QStringLiteral("NOMTRA\t23\tNome de Tratamento\tF"),
            QStringLiteral("NUMDOC\t15\tCPF/CNPJ\tF"),
            QStringLiteral("DATNAS\t18\tNascimento/Fundação\tF")};
}

void RegistraCadastroParceiro(TAbreCadastroParceiro Abre) {
    Cadastro() = std::move(Abre);
}

const TAbreCadastroParceiro& CadastroParceiroRegistrado() {
    return Cadastro();
}

// ---- the rules ----

TAchaParceiro::TAchaParceiro(TdmAchaPar& Dm) : dm_(Dm) {
    ConfiguraTipo(TTipoParceiro::Parceiro);
}

void TAchaParceiro::ConfiguraTipo(TTipoParceiro Tipo) {
    tipo_ = Tipo;
    view_ = ViewTipoParceiro(Tipo);
    if (view_ != ultimaView_) {
        dm_.FechaResultado();
        ultimaView_ = view_;
    }
    LimpaChaveEscolhida();
    Textos = TextosTipoParceiro(Tipo);
}

bool TAchaParceiro::Localiza(TTipoParceiro Tipo, QString& Filial, QString& Codigo) {
    ConfiguraTipo(Tipo);
    QStringList chave{Filial, Codigo};
    if (!TLookup::Localiza(chave)) return false;
    Filial = chave.value(0);
    Codigo = chave.value(1);
    return true;
}

bool TAchaParceiro::AcertoDireto(const QStringList& Chave) {
    return dm_.AbreAcertoDireto(view_, Chave.value(0), Chave.value(1));
}

TAchaParceiro::TResultado TAchaParceiro::Pesquisa(const TFiltrosParceiro& f) {
    const QString aviso = QStringLiteral("Aviso");
    if (f.FiltraPeriodo() && f.VendasDe > f.VendasAte) {
        Mensagem(QStringLiteral("Data final deve ser maior que a inicial."), aviso, 1);
        return TResultado::Parada;
    }
    for (int i = 0; i < 3; ++i)
        if (f.Categoria[i] && f.CodigoCategoria[i].isEmpty()) {
            Mensagem(QStringLiteral("Selecione uma categoria"), aviso, 1);
            return TResultado::Parada;
        }
    if (!f.TemFiltro(view_)) {
        MostraSemFiltro();
        return TResultado::Parada;
    }
    const bool unir = dm_.UneNomeSobrenome();
    if (f.Demorada(view_) &&
        Mensagem(QStringLiteral("Esta pesquisa fará uma busca demorada. Confirma mesmo assim?"),
                 Textos.Titulo, 3) != 6)
        return TResultado::Parada;
    dm_.AbrePesquisa(MontaSQLParceiro(f, view_, unir));
    LimpaChaveEscolhida();
    if (dm_.qrDin_Parceiro.IsEmpty()) {
        dm_.FechaResultado();
        MostraNadaEncontrado();
        return TResultado::Vazia;
    }
    AtualizaChave();
    return TResultado::Encontrada;
}

void TAchaParceiro::AtualizaChave() {
    QString filial, codigo;
    if (ChaveLinhaAtual(filial, codigo))
        DefineChaveEscolhida({filial, codigo});
    else
        LimpaChaveEscolhida();
}

bool TAchaParceiro::ChaveLinhaAtual(QString& Filial, QString& Codigo) const {
    const TUniQuery& q = dm_.qrDin_Parceiro;
    if (!q.Active() || q.IsEmpty()) return false;
    Filial = q.FieldByName(QStringLiteral("FILCLI"))->AsString();
    Codigo = q.FieldByName(QStringLiteral("CODCLI"))->AsString();
    return true;
}
