kb_add_test(tst_mailsenden mail/tst_mailsenden.cpp fakemailer.h)
