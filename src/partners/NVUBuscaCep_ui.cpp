// The component's half that reaches the editors and the dialog.
#include "partners/NVFBuscaEndereco.h"
#include "partners/NVUBuscaCep.h"
#include "platform/DBControls.h"
#include "platform/SysUtils.h"

#include <memory>

// Keeps the search and its dialog together. The callback captures this object's address, so the
// object must stay where it was created. The form is built over the search and declared after it,
// which makes it go first on destruction.
class TNVBuscaCep::TDialogo {
  public:
    explicit TDialogo(TCustomConnection* Db) : busca(Db) {
        busca.MostraDialogo = [this] {
            if (!form) form = std::make_unique<TfrmBuscaEndereco>(busca);
            return form->Executa();
        };
    }
    TBuscaEndereco busca;
    std::unique_ptr<TfrmBuscaEndereco> form;
};

TNVBuscaCep::TNVBuscaCep(const QString& Nome, TCustomConnection* Db) : Name(Nome), db_(Db) {}

// The destructor has to be defined where TDialogo is a complete type; deleting a null pointer,
// when no search was ever asked for, does nothing.
TNVBuscaCep::~TNVBuscaCep() {
    delete dialogo_;
}

TBuscaEndereco& TNVBuscaCep::Busca() {
    if (!dialogo_) dialogo_ = new TDialogo(db_);
    return dialogo_->busca;
}

bool TNVBuscaCep::Executa(bool Preenche, bool AvisaNaoEncontrado, bool MostraDialogo) {
    // The spaces after the names are part of the message, separating them from "para o
    // componente".
    const std::pair<const QPointer<TDBEdit>*, const char*> propriedades[] = {{&Cep, "Cep "},
                                                                             {&CodLog, "CodLog  "},
                                                                             {&Endereco, "Endereco "},
                                                                             {&Complemento, "Complemento "},
                                                                             {&Bairro, "Bairro "}};
    for (const auto& [editor, nome] : propriedades)
        if (editor->isNull())
            throw Exception(QStringLiteral("Informe a propriedade ") + QString::fromLatin1(nome) +
                            QStringLiteral("para o componente: ") + Name + QLatin1Char('!'));
    TEnderecoBusca e;
    // The data set comes from the postal-code editor alone, and the other four field names are
    // looked up in it. Without a data source the search still runs but writes nothing.
    e.DataSet = Cep->DataSource() ? Cep->DataSource()->DataSet() : nullptr;
    e.CampoCep = Cep->DataField();
    e.CampoCodLog = CodLog->DataField();
    e.CampoEndereco = Endereco->DataField();
    e.CampoComplemento = Complemento->DataField();
    e.CampoBairro = Bairro->DataField();
    // The editors' texts are used, not the field values, so the search follows what is on screen.
    e.Cep = Cep->text();
    e.CodLog = CodLog->text();
    e.Endereco = Endereco->text();
    e.Complemento = Complemento->text();
    e.Bairro = Bairro->text();
    return Busca().BuscaEndereco(e, Preenche, AvisaNaoEncontrado, MostraDialogo);
}
