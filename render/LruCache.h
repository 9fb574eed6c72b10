// A cache bounded by the bytes its values hold: the least recently used go first.
#pragma once

#include <list>
#include <string>
#include <unordered_map>

template <class Value> class CLruCache {
public:
    explicit CLruCache(size_t budget)
        : m_budget(budget)
    {
    }

    // Values beyond the new budget go at the next insertion.
    void SetBudget(size_t bytes) { m_budget = bytes; }
    size_t Budget() const { return m_budget; }
    size_t Bytes() const { return m_bytes; }
    size_t Size() const { return m_index.size(); }

    // The value under `key`, now the most recently used; null when there is none.
    Value* Find(const std::string& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return nullptr;
        m_items.splice(m_items.begin(), m_items, found->second);
        return &found->second->value;
    }

    // Stores a value of `bytes`, dropping the least recently used until the rest fits the budget; the
    // new value itself stays even when it alone is larger.
    Value& Insert(const std::string& key, Value value, size_t bytes)
    {
        if (const auto found = m_index.find(key); found != m_index.end()) {
            m_bytes -= found->second->bytes;
            m_items.erase(found->second);
            m_index.erase(found);
        }
        while (!m_items.empty() && m_bytes + bytes > m_budget) {
            m_bytes -= m_items.back().bytes;
            m_index.erase(m_items.back().key);
            m_items.pop_back();
        }
        m_items.push_front({ key, std::move(value), bytes });
        m_index.emplace(key, m_items.begin());
        m_bytes += bytes;
        return m_items.front().value;
    }

    void Clear()
    {
        m_items.clear();
        m_index.clear();
        m_bytes = 0;
    }

private:
    struct Item {
        std::string key;
        Value value;
        size_t bytes;
    };
    size_t m_budget;
    size_t m_bytes = 0;
    std::list<Item> m_items;
    std::unordered_map<std::string, typename std::list<Item>::iterator> m_index;
};
