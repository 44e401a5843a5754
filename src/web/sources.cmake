target_sources(kb_domain PRIVATE
  web/homepage.cpp web/homepage.h
  web/sitedata.cpp web/sitedata.h
  web/sitepages.cpp web/sitepages.h
)
# The pages' templates and style sheet go inside the program, so that a published site does not
# depend on files the user can edit.
qt_add_resources(kb_domain kb_web_templates
  PREFIX /web
  BASE web/templates
  FILES web/templates/kopf.html web/templates/fuss.html web/templates/index.html
        web/templates/plan.html web/templates/spiele.html web/templates/style.css
)
