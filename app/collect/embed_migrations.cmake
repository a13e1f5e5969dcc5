# Writes the collector's migrations (app/collect/migrations/NNNN_name.sql) into a source file, so the
# program carries its schema with it: cmake -DOUT=file.cpp -DFILES="a.sql;b.sql" -P this
list(SORT FILES)
set(body "// Made from app/collect/migrations at build time.\n#include \"app/collect/event_store.h\"\nnamespace hl {\nconst std::vector<Migration>& BuiltInMigrations() {\n    static const std::vector<Migration> all = {\n")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME_WE)
  string(REGEX MATCH "^[0-9]+" version ${name})
  math(EXPR version "${version}")
  file(READ ${file} sql)
  string(APPEND body "        {${version}, \"${name}\", R\"hlsql(${sql})hlsql\"},\n")
endforeach()
string(APPEND body "    };\n    return all;\n}\n}  // namespace hl\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
