/*
 * Builds the record selection of a print in two forms: a formula text for display and a SQL
 * condition whose values are pushed onto a parameter list in the same order as its ? marks. A
 * Selection is either a chain of terms joined by And/Or, or a key list on one field, and a key
 * list refuses further terms. Each Value renders itself per kind for the formula text, for SQL
 * binding and as a plain QVariant. NamedValues stores named values found without regard to case.
 */
#include "platform/report/report.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace report {

Error::Error(const QString& message, int number)
    : std::runtime_error(message.toStdString()), number_(number), message_(message) {}

QString Value::formulaText() const {
    switch (kind_) {
    case Kind::Integer: return QString::number(integer_);
    case Kind::Number: return QString::number(number_, 'g', 15);
    // Text is quoted by doubling inner single quotes, so O'Hara becomes 'O''Hara'.
    case Kind::Text: return QLatin1Char('\'') + QString(text_).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
    case Kind::YesNo: return yes_ ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date:
        // Parts are zero-padded, so month 3 and day 7 print as 03 and 07.
        return QStringLiteral("date(%1,%2,%3)")
            .arg(date_.year(), 4, 10, QLatin1Char('0'))
            .arg(date_.month(), 2, 10, QLatin1Char('0'))
            .arg(date_.day(), 2, 10, QLatin1Char('0'));
    }
    return {};
}

QVariant Value::sqlValue() const {
    switch (kind_) {
    case Kind::Integer: return QVariant::fromValue(integer_);
    case Kind::Number: return number_;
    case Kind::Text: return text_;
    // SQL binds a yes/no as 1 or 0, while variant() gives a bool.
    case Kind::YesNo: return yes_ ? 1 : 0;
    // Dates are stored as ISO text; the condition compares the day part with this text.
    case Kind::Date: return date_.toString(Qt::ISODate);
    }
    return {};
}

QVariant Value::variant() const {
    switch (kind_) {
    case Kind::Integer: return QVariant::fromValue(integer_);
    case Kind::Number: return number_;
    case Kind::Text: return text_;
    case Kind::YesNo: return yes_;
    case Kind::Date: return date_;
    }
    return {};
}

// The name must be a plain identifier. Setting a name already present in any case replaces its
// value in place, keeping the first spelling and position; otherwise the pair is appended.
NamedValues& NamedValues::set(const QString& name, const Value& value) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch()) throw Error(QStringLiteral("Nom de valeur incorrect : %1").arg(name));
    for (auto& [n, v] : values_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return *this;
        }
    values_.emplace_back(name, value);
    return *this;
}

// Linear search without regard to case; null when the name is absent.
const Value* NamedValues::find(const QString& name) const {
    for (const auto& [n, v] : values_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

namespace {

// Above this many keys one bound JSON array replaces the list of bound values: the engine
// caps the number of bound variables of one statement.
constexpr int kMaxInlineKeys = 500;

// Accepts name or table.name and brackets each part, so client.code becomes [client].[code]; any
// other text throws before reaching the SQL.
QString sqlField(const QString& field) {
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (!name.match(field).hasMatch())
        throw Error(QStringLiteral("Nom de champ incorrect dans la sélection : %1").arg(field));
    QStringList parts = field.split(QLatin1Char('.'));
    for (QString& p : parts) p = QLatin1Char('[') + p + QLatin1Char(']');
    return parts.join(QLatin1Char('.'));
}

QString opText(Compare op) {
    switch (op) {
    case Compare::Equal: return QStringLiteral("=");
    case Compare::GreaterOrEqual: return QStringLiteral(">=");
    case Compare::LessOrEqual: return QStringLiteral("<=");
    }
    return {};
}

// A date compares the first 10 characters of the stored text, its ISO day. A yes/no treats NULL as
// 0 and any non-zero value as true. Each term appends exactly one parameter.
QString termSql(const Term& t, QVariantList& params) {
    QString f = sqlField(t.field);
    switch (t.value.kind()) {
    case Value::Kind::Date: f = QStringLiteral("substr(%1,1,10)").arg(f); break;
    case Value::Kind::YesNo: f = QStringLiteral("(coalesce(%1,0) <> 0)").arg(f); break;
    default: break;
    }
    params << t.value.sqlValue();
    return f + QLatin1Char(' ') + opText(t.op) + QStringLiteral(" ?");
}

// tight drops the space before the operator: {qty}>= 5 instead of {qty} >= 5.
QString termFormula(const Term& t) {
    return QStringLiteral("{%1}").arg(t.field) + (t.tight ? QString() : QStringLiteral(" ")) +
           opText(t.op) + QLatin1Char(' ') + t.value.formulaText();
}

}  // namespace

// The first link's logic and word are never read, since both printers skip the joiner at index 0.
Selection::Selection(const Term& first) { terms_.push_back({Logic::And, QString(), first}); }

// word only replaces the joining word printed by formulaText; the SQL uses logic.
Selection& Selection::add(Logic logic, const Term& term, const QString& word) {
    if (isKeyList_) throw Error(QStringLiteral("Une liste de clés ne prend pas d'autre terme."));
    terms_.push_back({logic, word, term});
    return *this;
}

Selection& Selection::andWhere(const QString& field, Compare op, const Value& v, bool tight) {
    return add(Logic::And, Term{field, op, v, tight});
}

Selection& Selection::orWhere(const QString& field, Compare op, const Value& v, bool tight) {
    return add(Logic::Or, Term{field, op, v, tight});
}

Selection Selection::keys(const QString& field, const std::vector<qint64>& keys) {
    Selection s;
    s.isKeyList_ = true;
    s.keyField_ = field;
    s.keys_.reserve(keys.size());
    for (qint64 k : keys) s.keys_.emplace_back(k);
    return s;
}

Selection Selection::textKeys(const QString& field, const QStringList& keys) {
    Selection s;
    s.isKeyList_ = true;
    s.keyField_ = field;
    for (const QString& k : keys) s.keys_.emplace_back(k);
    return s;
}

// A key list counts as non-empty even when it holds no keys.
bool Selection::isEmpty() const { return !isKeyList_ && terms_.empty(); }

QString Selection::formulaText() const {
    QString out;
    if (isKeyList_) {
        const QString head = QStringLiteral("{%1} = ").arg(keyField_);
        for (size_t i = 0; i < keys_.size(); ++i) {
            if (i) out += QStringLiteral(" or ");
            out += head + keys_[i].formulaText();
        }
        return out;
    }
    for (size_t i = 0; i < terms_.size(); ++i) {
        const Link& l = terms_[i];
        if (i) {
            QString word = l.word;
            // With no word given, the joiners print as "And" and "or".
            if (word.isEmpty()) word = l.logic == Logic::And ? QStringLiteral("And") : QStringLiteral("or");
            out += QLatin1Char(' ') + word + QLatin1Char(' ');
        }
        out += termFormula(l.term);
    }
    return out;
}

// The key field is checked even when the list is empty. An empty list gives 0 = 1, which matches
// no row. Up to 500 keys bind one ? each; 501 keys bind a single JSON array text that json_each
// expands. Terms are joined without parentheses, so SQL precedence applies: a AND b OR c groups as
// (a AND b) OR c.
QString Selection::sqlCondition(QVariantList& params) const {
    if (isKeyList_) {
        const QString f = sqlField(keyField_);
        if (keys_.empty()) return QStringLiteral("0 = 1");
        if (static_cast<int>(keys_.size()) <= kMaxInlineKeys) {
            QStringList marks;
            for (const Value& k : keys_) {
                params << k.sqlValue();
                marks << QStringLiteral("?");
            }
            return QStringLiteral("%1 IN (%2)").arg(f, marks.join(QLatin1Char(',')));
        }
        QJsonArray array;
        for (const Value& k : keys_) array.append(QJsonValue::fromVariant(k.sqlValue()));
        params << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
        return QStringLiteral("%1 IN (SELECT value FROM json_each(?))").arg(f);
    }
    QString out;
    for (size_t i = 0; i < terms_.size(); ++i) {
        if (i) out += terms_[i].logic == Logic::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ");
        out += termSql(terms_[i].term, params);
    }
    return out;
}

}  // namespace report
