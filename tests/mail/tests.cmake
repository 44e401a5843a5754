kb_add_domain_test(tst_mailsenden mail/tst_mailsenden.cpp fakemailer.h)
