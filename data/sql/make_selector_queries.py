#!/usr/bin/env python3
"""Writes catalog_selector_queries.sql: the selector's chained stored queries.

For n = 1 .. 20 filters:
  ProductSelectorSubQuery<n>              the items of the category that carry all n filters
  ProductSelectorSubQuery<n>DistinctKWV   the values of one attribute among those items
  ProductSelectorSubQuery<n>CompleteData  their full rows, in catalogue order
A filter is a pair (keyword type id, value); a pair whose type id is empty or Null sets no
condition. Run it from this folder; the text it writes is committed and is the source the
generator reads.
"""

MAX_FILTERS = 20

BASE_FIELDS = ("ITEM_ID", "ITEM_NUMBER", "IMAGE", "CAT_ORDER", "TITLE_1", "TITLE_2", "DIMENSIONS",
               "SIM_PROD_DESC", "THUMBNAIL_DESC", "ITEM_TYPE")


def field_list(complete):
    fields = [f"i.{f} AS {f}" for f in BASE_FIELDS]
    if complete:
        fields += ["i.ITEM_DESCRIPTION AS ITEM_DESCRIPTION", "i.ITEM_DESCRIPTION AS DESCRIPTION",
                   "i.PDF AS PDF", "i.FAUCET AS FAUCET"]
    lines, line = [], "SELECT "
    for k, f in enumerate(fields):
        piece = f + (", " if k + 1 < len(fields) else "")
        if len(line) + len(piece) > 100:
            lines.append(line.rstrip())
            line = "       "
        line += piece
    lines.append(line)
    return "\n".join(lines)


def params(n):
    names = ["Key Word Value", "Item Type"]
    for k in range(1, n + 1):
        names += [f"Key Word Type ID {k}", f"Key Word Value {k}"]
    return names


def conditions(n, indent):
    pad = " " * indent
    out = [f"{pad}i.ITEM_TYPE = ?2",
           f"{pad}AND i.ITEM_ID IN (SELECT c.ITEM_ID FROM KEYWORD_VALUES c"
           f" WHERE c.KEYWORD_TYPE_ID = 1146 AND c.VALUE = ?1)"]
    for k in range(1, n + 1):
        t, v = 2 * k + 1, 2 * k + 2
        out.append(f"{pad}AND (ifnull(?{t}, '') = '' OR EXISTS (SELECT 1 FROM KEYWORD_VALUES k{k}"
                   f" WHERE k{k}.ITEM_ID = i.ITEM_ID AND k{k}.KEYWORD_TYPE_ID = ?{t} AND k{k}.VALUE = ?{v}))")
    return "\n".join(out)


def header(name, names):
    return "-- query: " + " | ".join([name] + names)


def main():
    out = ["-- The selector's chained stored queries (format: README.md). Written by",
           "-- make_selector_queries.py; edit the script and run it again rather than this text.",
           "--",
           "-- Parameters: \"Key Word Value\" = the category (keyword type 1146), \"Item Type\" =",
           "-- 'Root/Var' or 'Group', then the filter pairs \"Key Word Type ID k\" / \"Key Word Value k\".",
           "-- A pair whose type id is empty or Null sets no condition. Type ids may be passed as text.",
           ""]
    for n in range(1, MAX_FILTERS + 1):
        base = f"ProductSelectorSubQuery{n}"
        names = params(n)
        out.append(header(base, names))
        out.append(field_list(False))
        out.append("FROM ITEM_INFO_ROOT_VAR_GROUP i")
        out.append("WHERE")
        out.append(conditions(n, 2))
        out.append("ORDER BY i.CAT_ORDER, i.ITEM_ID;")
        out.append("")
        attribute = 2 * n + 3
        out.append(header(base + "DistinctKWV", names + ["Key Word Type ID For Attribute"]))
        out.append("SELECT DISTINCT v.VALUE AS VALUE")
        out.append("FROM KEYWORD_VALUES v")
        out.append(f"WHERE v.KEYWORD_TYPE_ID = ?{attribute} AND ifnull(v.VALUE, '') <> ''")
        out.append("  AND v.ITEM_ID IN (SELECT i.ITEM_ID FROM ITEM_INFO_ROOT_VAR_GROUP i WHERE")
        out.append(conditions(n, 4) + ")")
        out.append("ORDER BY v.VALUE;")
        out.append("")
        out.append(header(base + "CompleteData", names))
        out.append(field_list(True))
        out.append("FROM ITEM_INFO_ROOT_VAR_GROUP i")
        out.append("WHERE")
        out.append(conditions(n, 2))
        out.append("ORDER BY i.CAT_ORDER, i.ITEM_ID;")
        out.append("")
    with open("catalog_selector_queries.sql", "w", encoding="utf-8") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
