#pragma once
// Owning list of keyed business objects with a case-insensitive key index and a forward cursor.

#include "business/NVUNorvelObject.h"
#include "platform/SysUtils.h"

#include <QVariant>
#include <map>
#include <memory>
#include <vector>

// A list position outside the list, or a key that is not indexed.
class EListError : public Exception {
    using Exception::Exception;
};

// An object of a different class than the caller asked for.
class EInvalidCast : public Exception {
    using Exception::Exception;
};

// Entry of the key index: where the object registered under the key sits in the list.
struct TIndice {
    int Posicao = 0;
};

class TNorvelList {
  public:
    TNorvelList() = default;
    virtual ~TNorvelList();
    TNorvelList(const TNorvelList&) = delete;
    TNorvelList& operator=(const TNorvelList&) = delete;

    // The list takes the object over. Its own key is indexed unless the key is already there (the first
    // entry wins). Returns the object's position; a null object is not added and gives -1.
    int Adiciona(TNorvelObject* objeto);
    // The same, indexing the given key (as text) instead of the object's own key.
    int AdicionaComChave(TNorvelObject* objeto, const QVariant& chave);
    bool Existe(const QVariant& chave) const;
    // Position registered under the key; a key that is not indexed raises EListError.
    int IndiceDaChave(const QString& chave) const;
    // Object at a position; a position outside the list raises EListError.
    TNorvelObject* Item(int posicao) const;
    int Count() const { return int(FObjetos.size()); }

    void Primeiro() { FCursor = 0; }
    void Proximo() { ++FCursor; }
    bool Fim() const { return FCursor >= Count(); }
    TNorvelObject* Atual() const { return Item(FCursor); }

    // Frees every object, empties the index and puts the cursor back on 0.
    virtual void Clear();

  protected:
    // Object at a position as a descendant class; another class raises EInvalidCast.
    template <class T> T* ItemComo(int posicao) const {
        TNorvelObject* o = Item(posicao);
        T* t = dynamic_cast<T*>(o);
        if (!t) throw EInvalidCast(QStringLiteral("Conversão de tipo inválida"));
        return t;
    }
    int Cursor() const { return FCursor; }

  private:
    struct MenorSemCaixa {
        bool operator()(const QString& a, const QString& b) const {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        }
    };
    int Registra(TNorvelObject* objeto, const QString& chave);

    std::vector<std::unique_ptr<TNorvelObject>> FObjetos;
    std::map<QString, TIndice, MenorSemCaixa> FIndice;
    int FCursor = 0;
};
