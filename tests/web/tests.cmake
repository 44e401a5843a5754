# The static web site for the club's page.
