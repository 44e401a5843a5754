# The hand-off of a message with an attachment to the desktop's mail program, used by the list
# wizard and the backup window.
target_sources(kb_domain PRIVATE
  mail/mailsenden.cpp mail/mailsenden.h
)
target_sources(kb_ui PRIVATE
  mail/ui/mailsendendialog.cpp mail/ui/mailsendendialog.h
)
