<?xml version="1.0" encoding="utf-8"?>
<!-- Classes and interfaces with their ancestors and modules. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:include href="common.xsl"/>
  <xsl:variable name="ext">{#Extension}</xsl:variable>

  <xsl:template match="/">
    <xsl:variable name="types" select="/Items/Item[@kind = 'Class' or @kind = 'Interface' or @kind = 'Dispinterface']"/>
    <xsl:call-template name="page">
      <xsl:with-param name="title" select="'Classes'"/>
      <xsl:with-param name="current" select="'ClassIndex'"/>
      <xsl:with-param name="body">
        <h1>Classes and interfaces</h1>
        <xsl:value-of select="$nl"/>
        <xsl:choose>
          <xsl:when test="not($types)"><p class="muted">None.</p></xsl:when>
          <xsl:otherwise>
            <div class="table-wrap">
              <table>
                <xsl:value-of select="$nl"/>
                <thead><tr><th scope="col">Name</th><th scope="col">Kind</th><th scope="col">Ancestor</th><th scope="col">Module</th></tr></thead>
                <xsl:value-of select="$nl"/>
                <tbody>
                  <xsl:value-of select="$nl"/>
                  <xsl:for-each select="$types">
                    <xsl:sort select="translate(Name, 'abcdefghijklmnopqrstuvwxyz', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ')"/>
                    <tr>
                      <td><xsl:call-template name="link"/></td>
                      <td><xsl:value-of select="@kind"/></td>
                      <td>
                        <xsl:call-template name="link-id">
                          <xsl:with-param name="id" select="InheritsID | OwnerTypeID"/>
                          <xsl:with-param name="name" select="concat(InheritsName, OwnerTypeName)"/>
                        </xsl:call-template>
                      </td>
                      <td><xsl:call-template name="link-id"><xsl:with-param name="id" select="@modid"/></xsl:call-template></td>
                    </tr>
                    <xsl:value-of select="$nl"/>
                  </xsl:for-each>
                </tbody>
              </table>
            </div>
          </xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:template>

</xsl:stylesheet>
