#pragma once
// Business object identified by a text key.

#include <QString>

class TNorvelObject {
  public:
    explicit TNorvelObject(const QString& chave = QString());
    virtual ~TNorvelObject() = default;
    TNorvelObject(const TNorvelObject&) = delete;
    TNorvelObject& operator=(const TNorvelObject&) = delete;

    virtual QString GetKey() const;
    // "CHECKOUT:ESCOLHA" (the checkout's "choose" placeholder) is stored as an empty key.
    // The constructor runs this version; a descendant that overrides it sets its key again in its own
    // constructor.
    virtual void SetKey(const QString& chave);

  private:
    QString FKey;
};
