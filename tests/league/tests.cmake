kb_add_test(tst_schedulefile league/tst_schedulefile.cpp)
